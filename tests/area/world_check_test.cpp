// The world check's engine on small worlds made of facts: what the boot
// does that no broken world of the game's tests shows alone (the string
// space as the game shares and changes its texts, the mobile counts and
// sentinels of the first reset, objects that zap their wearer), the
// builder's traps, the files not read to their end, and references among
// files checked one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "area/world_check.h"
#include "support/timing.h"

namespace {

// One area file of facts, its sections in the usual order, each item on a
// line of its own within its section.
class file_maker {
public:
    explicit file_maker(std::string name, bool with_area = true) {
        f.file = std::move(name);
        const std::pair<world_section_kind, const char*> order[] = {
            {world_section_kind::area, "AREA"},       {world_section_kind::mobiles, "MOBILES"},
            {world_section_kind::objects, "OBJECTS"}, {world_section_kind::rooms, "ROOMS"},
            {world_section_kind::resets, "RESETS"},   {world_section_kind::shops, "SHOPS"},
            {world_section_kind::specials, "SPECIALS"}, {world_section_kind::end, "$"}};
        long line = 1;
        for (const auto& [kind, word] : order) {
            if (kind == world_section_kind::area && !with_area) continue;
            world_section s;
            s.kind = kind;
            s.name = word;
            s.line = line;
            s.area_name = "{ 1 10} Ward  " + f.file;
            f.sections.push_back(s);
            line += 1000;
        }
    }
    world_mobile& mob(int vnum, uint32_t act = 0, int alignment = 0, std::string race = "human") {
        world_mobile m;
        m.vnum = vnum;
        m.line = line(world_section_kind::mobiles);
        m.section = section(world_section_kind::mobiles);
        m.keywords = "mob" + std::to_string(vnum);
        m.race = std::move(race);
        m.act = act;
        m.alignment = alignment;
        f.mobiles.push_back(m);
        return f.mobiles.back();
    }
    world_object& obj(int vnum, int item_type = 13, uint32_t wear = 1, uint32_t extra = 0) {
        world_object o;
        o.vnum = vnum;
        o.line = line(world_section_kind::objects);
        o.section = section(world_section_kind::objects);
        o.item_type = item_type;
        o.wear_flags = wear;
        o.extra_flags = extra;
        f.objects.push_back(o);
        return f.objects.back();
    }
    world_room& room(int vnum) {
        world_room r;
        r.vnum = vnum;
        r.line = line(world_section_kind::rooms);
        r.section = section(world_section_kind::rooms);
        f.rooms.push_back(r);
        return f.rooms.back();
    }
    // An exit of the room made last, on a line of its own.
    file_maker& exit(int d, int to, int locks = 0, int key = 0) {
        world_exit& x = f.rooms.back().exits[size_t(d)];
        x.present = true;
        x.to_room = to;
        x.locks = locks;
        x.key = key;
        x.line = line(world_section_kind::rooms);
        return *this;
    }
    // A reset; its line.
    long reset(char letter, int arg1, int arg2, int arg3 = 0) {
        world_reset r;
        r.letter = letter;
        r.arg1 = arg1;
        r.arg2 = arg2;
        r.arg3 = arg3;
        r.line = line(world_section_kind::resets);
        r.section = section(world_section_kind::resets);
        f.resets.push_back(r);
        return r.line;
    }
    // Strings of the record made last of its kind.
    void strings(world_strings& range, std::initializer_list<const char*> texts) {
        range.begin = uint32_t(f.strings.size());
        for (const char* t : texts) f.strings.push_back(game_string(t));
        range.end = uint32_t(f.strings.size());
    }

    area_facts f;

private:
    int section(world_section_kind k) const {
        for (size_t i = 0; i < f.sections.size(); ++i)
            if (f.sections[i].kind == k) return int(i);
        return -1;
    }
    long line(world_section_kind k) {
        const int s = section(k);
        return f.sections[size_t(s)].line + ++used_[size_t(s)];
    }
    std::array<long, 8> used_{};
};

world_check_result boot(const std::vector<const file_maker*>& files,
                        const world_vocabulary& vocabulary = envy_vocabulary()) {
    world_list list;
    std::vector<const area_facts*> facts;
    for (const file_maker* m : files) {
        list.entries.push_back({m->f.file, long(list.entries.size() + 1), ""});
        facts.push_back(&m->f);
    }
    return check_world(list, facts, vocabulary);
}

std::vector<const world_problem*> with_id(const world_check_result& r, const std::string& id) {
    std::vector<const world_problem*> out;
    for (const world_problem& p : r.problems)
        if (p.id == id) out.push_back(&p);
    return out;
}

std::string listed(const world_check_result& r) {
    std::string s;
    for (const world_problem& p : r.problems)
        s += "  " + p.file + ":" + std::to_string(p.line) + " [" + p.id + "] " + p.message + "\n";
    return s;
}

}  // namespace

TEST(world_strings, count_each_text_once_as_the_game_keeps_and_changes_it) {
    // A string of the game: from its first byte to the '~', every line end
    // LF CR, no other CR.
    EXPECT_EQ(game_text("A guard stands here.", "\r\n"), "A guard stands here.\n\r");
    EXPECT_EQ(game_string("a\r\nb").length, 4u);
    EXPECT_EQ(game_string("").length, 0u);

    file_maker a("a.are");
    // Keywords 5, short 7, long 22 with its line end, no look, race 5: each
    // new text costs a pointer (8), its bytes and a 0.
    a.strings(a.mob(100).strings, {"guard", "a guard", "a guard stands here.\n", "", "human"});
    // The same texts again: shared, but for the long description, whose
    // first letter the game made a capital in the first mobile's copy.
    a.strings(a.mob(101).strings, {"guard", "a guard", "a guard stands here.\n", "", "human"});
    world_check_result r = boot({&a});
    EXPECT_EQ(r.strings_used, (8 + 5 + 1) + (8 + 7 + 1) + (8 + 22 + 1) + (8 + 5 + 1) + (8 + 22 + 1)) << listed(r);

    // Objects: the short description gets a small first letter, so a room
    // named as the object was is a new text.
    file_maker b("b.are");
    b.strings(b.obj(200).strings, {"sword", "A sword", "", ""});
    b.strings(b.room(200).strings, {"A sword", "sword"});
    r = boot({&b});
    EXPECT_EQ(r.strings_used, (8 + 5 + 1) + (8 + 7 + 1) + (8 + 7 + 1)) << listed(r);

    // The space runs out: no string is read once fewer than 4096 + 8 bytes
    // are left. After the first mobile 75 bytes are used; the second
    // mobile's long description still fits, the string after it does not.
    world_vocabulary small = envy_vocabulary();
    small.string_space = 4096 + 8 + 75;
    r = boot({&a}, small);
    ASSERT_NE(r.first_stop, world_check_result::npos) << listed(r);
    const world_problem& full = r.problems[r.first_stop];
    EXPECT_EQ(full.id, "string-space-exceeded");
    EXPECT_EQ(full.line, a.f.mobiles[1].line);
    EXPECT_EQ(full.game_says, "Fread_string: MAX_STRING 4179 exceeded.");
    EXPECT_EQ(r.strings_used, 106);
}

TEST(world_first_reset, counts_mobiles_and_sentinels_as_the_game_does) {
    file_maker a("a.are");
    a.mob(100, 2);   // a sentinel: its limit counts its own room
    a.mob(101);      // any other: the world
    a.obj(300, 5, 8193);
    a.room(200);
    a.room(201);
    a.reset('M', 100, 1, 200);
    a.reset('E', 300, 1, 16);
    a.reset('M', 100, 1, 201);   // another room: made
    a.reset('E', 300, 1, 16);
    a.reset('M', 100, 1, 200);   // its room has one: not made, and the 'E' after it is passed over
    a.reset('E', 300, 1, 16);
    a.reset('M', 101, 1, 200);
    a.reset('E', 300, 1, 16);
    const long second = a.reset('E', 300, 1, 16);   // the slot of this one is taken
    file_maker b("b.are");
    b.room(210);
    b.reset('M', 101, 1, 210);   // the world has its one already
    b.reset('E', 300, 1, 16);
    const world_check_result r = boot({&a, &b});
    EXPECT_EQ(r.first_stop, world_check_result::npos) << listed(r);
    const auto taken = with_id(r, "equip-slot-taken");
    ASSERT_EQ(taken.size(), 1u) << listed(r);
    EXPECT_EQ(taken[0]->file, "a.are");
    EXPECT_EQ(taken[0]->line, second);
    EXPECT_EQ(taken[0]->game_says, "Equip_char: mob101 already equipped at 16.");
    EXPECT_EQ(taken[0]->verdict, world_verdict::logged);
}

TEST(world_first_reset, an_object_that_zaps_its_wearer_is_not_worn) {
    file_maker a("a.are");
    a.mob(100, 0, -1000);   // evil
    a.mob(101, 0, 0);       // neutral
    a.obj(300, 9, 9, 1024).apply_locations = {99};   // anti-evil, an apply the game lacks
    a.room(200);
    a.reset('M', 100, 1, 200);
    a.reset('E', 300, 1, 5);   // zapped: dropped, nothing applied
    a.reset('E', 300, 1, 5);   // so the slot is free again: zapped too, no log
    a.reset('M', 101, 1, 200);
    const long worn = a.reset('E', 300, 1, 5);
    const world_check_result r = boot({&a});
    const auto applies = with_id(r, "affect-bad-location");
    ASSERT_EQ(applies.size(), 1u) << listed(r);
    EXPECT_EQ(applies[0]->line, worn);
    EXPECT_EQ(applies[0]->game_says, "Affect_modify: unknown location 99 on mob101.");
    EXPECT_TRUE(with_id(r, "equip-slot-taken").empty()) << listed(r);
}

TEST(world_first_reset, gives_with_no_mobile_logged_as_the_game_logs_them) {
    file_maker a("a.are");
    a.mob(100);
    a.obj(300);
    a.room(200);
    const long first = a.reset('G', 300, 1);    // logged
    const long second = a.reset('G', 300, 1);   // passed over without a word
    a.reset('M', 100, 1, 200);
    file_maker b("b.are");
    b.obj(301);
    b.room(201);
    b.reset('M', 100, 1, 201);               // the world has its one: no mobile
    b.reset('O', 301, 1, 201);               // made: the reset before a 'G' went well again
    const long after = b.reset('G', 300, 1);   // logged: no mobile in this area yet
    const world_check_result r = boot({&a, &b});
    const auto gives = with_id(r, "reset-give-without-mob");
    ASSERT_EQ(gives.size(), 3u) << listed(r);
    EXPECT_EQ(gives[0]->line, first);
    EXPECT_EQ(gives[0]->verdict, world_verdict::logged);
    EXPECT_EQ(gives[0]->game_says, "Reset_area: 'E' or 'G': null mob for vnum 300.");
    EXPECT_EQ(gives[1]->line, second);
    EXPECT_EQ(gives[1]->verdict, world_verdict::trap);
    EXPECT_EQ(gives[1]->game_says, "");
    EXPECT_EQ(gives[2]->file, "b.are");
    EXPECT_EQ(gives[2]->line, after);
    EXPECT_EQ(gives[2]->verdict, world_verdict::logged);
    EXPECT_NE(gives[2]->message.find("an 'M' that made no mobile"), std::string::npos) << gives[2]->message;
}

TEST(world_traps, are_reported_at_their_records_without_stopping_the_boot) {
    file_maker a("a.are");
    a.mob(100);
    a.obj(300, 5, 1);               // a weapon that cannot be worn on the head
    a.obj(301, 13, 1);              // trash, no light
    a.obj(302, 13, 1);              // trash: no container
    a.obj(303, 15, 1).values = {50, 0, 399, 0};   // a container locked with key 399, which no area has
    a.room(200);
    const long one_way = a.exit(0, 201, 0, 0).f.rooms.back().exits[0].line;
    a.room(201);
    const long no_key = a.exit(1, 202, 1, 398).f.rooms.back().exits[1].line;
    a.room(202);
    a.exit(3, 201);
    a.reset('M', 100, 1, 200);
    const long head = a.reset('E', 300, 1, 6);
    const long light = a.reset('E', 301, 1, 0);
    const long elsewhere = a.reset('O', 303, 1, 201);   // its level from mobile 100, in room 200
    const long into = a.reset('P', 302, 1, 303);         // into 303: the same level, from elsewhere
    const long not_container = a.reset('P', 300, 1, 302);   // and so on, into 302
    const world_check_result r = boot({&a});
    EXPECT_EQ(r.first_stop, world_check_result::npos) << listed(r);
    for (const world_problem& p : r.problems) EXPECT_EQ(p.verdict, world_verdict::trap) << p.id;

    auto at = [&](const char* id) {
        std::vector<long> lines;
        for (const world_problem* p : with_id(r, id)) lines.push_back(p->line);
        return lines;
    };
    EXPECT_EQ(at("exit-one-way"), std::vector<long>{one_way});
    EXPECT_EQ(at("equip-wrong-location"), (std::vector<long>{head, light}));
    EXPECT_EQ(at("put-into-non-container"), std::vector<long>{not_container});
    EXPECT_EQ(at("reset-level-other-room"), (std::vector<long>{elsewhere, into, not_container}));
    EXPECT_EQ(at("exit-missing-key"), std::vector<long>{no_key});
    EXPECT_EQ(at("container-missing-key"), std::vector<long>{a.f.objects[3].line});
    // Each names what a screen opens: the reset at its place in the file,
    // the exit of its room.
    const world_problem& wear = *with_id(r, "equip-wrong-location")[0];
    ASSERT_FALSE(wear.records.empty());
    EXPECT_EQ(wear.records[0].kind, world_ref_kind::reset);
    EXPECT_EQ(wear.records[0].letter, 'E');
    EXPECT_EQ(wear.records[0].position, 1);
    const world_problem& exit = *with_id(r, "exit-one-way")[0];
    ASSERT_FALSE(exit.records.empty());
    EXPECT_EQ(exit.records[0].kind, world_ref_kind::exit);
    EXPECT_EQ(exit.records[0].vnum, 200);
    EXPECT_EQ(exit.records[0].direction, 0);
}

TEST(world_traps, records_outside_their_areas_blocks) {
    file_maker a("a.are");
    for (int v = 100; v < 110; ++v) a.room(v);
    a.mob(5000);   // far from the area's rooms
    file_maker b("b.are");
    for (int v = 300; v < 303; ++v) b.room(v);
    b.room(150);   // in a.are's block, which a.are uses more
    const world_check_result r = boot({&a, &b});
    const auto outside = with_id(r, "vnum-outside-area");
    ASSERT_EQ(outside.size(), 2u) << listed(r);
    EXPECT_EQ(outside[0]->file, "a.are");
    EXPECT_EQ(outside[0]->line, a.f.mobiles[0].line);
    EXPECT_NE(outside[0]->message.find("block 50, outside the area's own block 1 (100-199)"), std::string::npos)
        << outside[0]->message;
    EXPECT_EQ(outside[1]->file, "b.are");
    EXPECT_NE(outside[1]->message.find("room 150 is in vnum block 1, outside the area's own block 3 (300-399); "
                                       "a.are uses that block"),
              std::string::npos)
        << outside[1]->message;
}

TEST(world_boot, a_reference_into_a_file_not_read_to_its_end_is_left_alone) {
    file_maker a("a.are");
    a.room(2000);
    a.f.complete = false;
    world_problem fault;
    fault.id = "read-fault";
    fault.verdict = world_verdict::stops;
    fault.file = "a.are";
    fault.line = 5000;
    fault.records.push_back({world_ref_kind::section});
    a.f.read_problems.push_back(fault);
    file_maker b("b.are");
    b.room(300);
    b.reset('M', 2050, 1, 300);   // may stand in the part of a.are not read
    b.reset('M', 3050, 1, 300);   // cannot
    const world_check_result r = boot({&a, &b});
    ASSERT_NE(r.first_stop, world_check_result::npos);
    EXPECT_EQ(r.problems[r.first_stop].id, "read-fault");
    const auto missing = with_id(r, "reset-missing-mob");
    ASSERT_EQ(missing.size(), 1u) << listed(r);
    EXPECT_EQ(missing[0]->game_says, "Get_mob_index: bad vnum 3050.");
}

TEST(world_boot, resets_of_a_file_without_area_go_to_the_area_before) {
    // Two areas reset one after the other; a file without #AREA adds its
    // resets to the area before it, whose mobile its 'G' then gets.
    file_maker a("a.are");
    a.mob(100);
    a.obj(300);
    a.room(200);
    a.reset('M', 100, 1, 200);
    file_maker b("b.are", false);
    b.reset('G', 300, 1);
    const world_check_result r = boot({&a, &b});
    EXPECT_EQ(r.first_stop, world_check_result::npos) << listed(r);
    EXPECT_TRUE(with_id(r, "reset-give-without-mob").empty()) << listed(r);
    // The same file first in the list: its resets come before any #AREA.
    const world_check_result first = boot({&b, &a});
    ASSERT_NE(first.first_stop, world_check_result::npos);
    EXPECT_EQ(first.problems[first.first_stop].id, "area-header-missing");
    EXPECT_EQ(first.problems[first.first_stop].file, "b.are");
}

TEST(world_boot, problems_of_one_file_in_boot_order) {
    file_maker a("a.are"), b("b.are");
    a.room(100);
    a.exit(0, 101);
    b.room(101);
    b.reset('M', 999, 1, 101);
    const world_check_result r = boot({&a, &b});
    const auto of_b = problems_of(r, "b.are");
    ASSERT_EQ(of_b.size(), 1u) << listed(r);
    EXPECT_EQ(of_b[0]->id, "reset-missing-mob");
    EXPECT_EQ(problems_of(r, "a.are").size(), 1u) << listed(r);   // the one-way exit
}

TEST(world_references, among_files_checked_one_by_one) {
    file_maker a("a.are"), b("b.are");
    a.room(100);
    a.exit(0, 150).exit(1, 3001);   // 150 is in the files' own block; 3001 belongs to another area
    a.reset('M', 200, 1, 100);      // b.are has it
    a.reset('M', 201, 1, 100);      // nobody has it
    b.mob(200);
    const std::vector<world_problem> both = check_references({&a.f, &b.f});
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].id, "reset-missing-mob");
    EXPECT_EQ(both[0].message, "reset 'M' names mobile 201, which no file checked has");
    EXPECT_EQ(both[1].id, "exit-missing-room");
    EXPECT_EQ(both[1].message, "room 100 north exit leads to room 150, which no file checked has");
    const std::vector<world_problem> alone = check_references({&a.f});
    ASSERT_EQ(alone.size(), 3u);
    EXPECT_EQ(alone[0].message, "reset 'M' names mobile 200, which the file lacks");
}

TEST(world_boot, checks_a_large_world_quickly) {
    // The Problems screen asks for the problems of one area within its
    // world each time it opens: a 30,000-record area and 64 small ones.
    std::vector<file_maker> files;
    files.emplace_back("big.are");
    file_maker& big = files.back();
    for (int v = 1; v <= 30000; ++v) {
        big.mob(100000 + v);
        big.obj(100000 + v);
        big.room(100000 + v);
        big.exit(0, 100000 + (v % 30000) + 1).exit(2, 100000 + ((v + 29998) % 30000) + 1);
    }
    for (int v = 1; v <= 30000; ++v) {
        big.reset('M', 100000 + v, 1, 100000 + v);
        big.reset('E', 100000 + v, 1, 17);
        big.reset('O', 100000 + v, 1, 100000 + v);
    }
    for (int i = 0; i < 64; ++i) {
        files.emplace_back("small" + std::to_string(i) + ".are");
        for (int v = 0; v < 60; ++v) {
            files.back().room(i * 100 + v);
            files.back().exit(4, i * 100 + (v + 1) % 60);
        }
    }
    std::vector<const file_maker*> all;
    for (const file_maker& f : files) all.push_back(&f);
    const auto start = std::chrono::steady_clock::now();
    const world_check_result r = boot(all);
    const auto took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("world check of 30,000 mobiles, objects, rooms and 90,000 resets with 64 areas: %.1f ms\n", took);
    EXPECT_EQ(r.first_stop, world_check_result::npos);
    EXPECT_LT(took, 400.0 * timing_allowance) << "generous; the screen's budget is 100 ms";
}
