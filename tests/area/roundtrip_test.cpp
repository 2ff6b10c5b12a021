// Every real area file survives load -> save -> load: the same model field
// for field, the same game as the server reads it, and a second save that is
// byte-identical to the first.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "editors/area_files.h"

namespace {

// ---- the corpus ----

std::string corpus_dir() {
    // An unset QM_CORPUS and an empty one both fall back to the compiled-in default. The paths
    // built from this are opened after temp_dir has changed the working directory, so the value
    // has to be an absolute path.
    const char* env = std::getenv("QM_CORPUS");
    return env && *env ? env : QM_DEFAULT_CORPUS;
}

// A path that stat() cannot read counts as no directory. stat() follows symbolic links, so a link
// to a directory counts as one.
bool is_dir(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The ".are" files of the corpus directory and of its sub-directories.
std::vector<std::string> corpus_files() {
    std::vector<std::string> files;
    // Doubles as the work list: the loop below appends to it while walking it, so it goes by
    // index, which stays valid when the vector reallocates.
    std::vector<std::string> dirs{corpus_dir()};
    for (size_t i = 0; i < dirs.size(); ++i) {
        DIR* d = ::opendir(dirs[i].c_str());
        // A directory that cannot be opened adds nothing. If that is the corpus directory itself,
        // the list stays empty and CorpusIsThere skips.
        if (!d) continue;
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n == "." || n == "..") continue;
            std::string p = dirs[i] + "/" + n;
            // Directories are queued only while the first entry is read, which keeps the search
            // one level deep.
            if (i == 0 && is_dir(p))
                dirs.push_back(p);
            else if (n.size() > 4 && n.compare(n.size() - 4, 4, ".are") == 0)
                files.push_back(p);
        }
        ::closedir(d);
    }
    // readdir() gives names in no fixed order; sorting keeps the order of the test instances
    // stable between runs.
    std::sort(files.begin(), files.end());
    return files;
}

// Binary mode keeps CRs and line ends as they are on disk, which the byte comparisons rely on. A
// file that cannot be opened gives an empty string, and the round trip asserts against that.
std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// ---- the model, every field, as text ----

void field(std::ostream& o, const char* name, const opt_string& s) {
    // An absent string is written as a bare null and an empty one as \"\", so a save that turns
    // one into the other shows up as a difference.
    o << name << '=' << (s ? "\"" + *s + "\"" : std::string("null")) << '\n';
}

// A record's text with the ending it keeps for the writer.
void field(std::ostream& o, const char* name, const file_string& s) {
    field(o, name, s.value());
    if (const std::optional<std::string_view> ending = s.kept_ending()) o << "  ending=\"" << *ending << "\"\n";
}

void extras(std::ostream& o, const extra_desc_list& list) {
    for (const extra_desc_rec& e : list) {
        field(o, " E.keywords", e.keywords);
        field(o, " E.description", e.description);
    }
}

// Writes the model as labelled lines in list order, so two models can be compared as strings. A
// lost record, a changed field or a changed order within a list each alters the text.
std::string dump_model(const area_class& a) {
    std::ostringstream o;
    field(o, "area_string", a.area_string);
    field(o, "file_name", a.file_name);
    o << "number=" << a.number << " recall=" << a.recall
      << " crlf=" << (a.line_ends == line_end_style::crlf) << '\n';
    for (const help_class* h : a.helps) {
        o << "HELP level=" << h->level << '\n';
        field(o, " keywords", h->keywords);
        field(o, " text", h->text);
    }
    for (const mob_class* m : a.mobs) {
        o << "MOB " << m->vnum << '\n';
        field(o, " names", m->names);
        field(o, " short", m->short_desc);
        field(o, " long", m->long_desc);
        field(o, " look", m->look_desc);
        field(o, " race", m->race);
        field(o, " special", m->spec_fun);
        o << " aff=" << m->affect_flags << " act=" << m->action_flags << " level=" << m->level
          << " align=" << m->alignment << " sex=" << m->sex << '\n';
        // The SHOP line appears only for a mobile that has a shop, so a shop lost or gained by the
        // save changes the dump.
        if (const shop_rec* s = m->shop.get()) {
            o << " SHOP";
            for (int t : s->buy_types) o << ' ' << t;
            o << " profit=" << s->profit_buy << '/' << s->profit_sell << " hours=" << s->open_hour
              << '-' << s->close_hour << '\n';
        }
        if (const game_rec* g = m->game.get()) {
            o << " GAME v=" << g->value0 << ',' << g->value1 << ',' << g->value2 << '\n';
            field(o, " game_fun", g->game_fun);
        }
    }
    for (const obj_class* b : a.objs) {
        o << "OBJ " << b->vnum << '\n';
        field(o, " names", b->names);
        field(o, " short", b->short_desc);
        field(o, " long", b->long_desc);
        field(o, " action", b->action_desc);
        o << " type=" << b->item_type << " flags=" << b->flags << " wear=" << b->wear_flags
          << " weight=" << b->weight << " values=";
        for (int v : b->values) o << v << ',';
        o << '\n';
        for (const auto& t : b->spell_texts) field(o, " spell_text", t);
        for (const apply_rec& p : b->applies) o << " A " << p.location << ' ' << p.modifier << '\n';
        extras(o, b->extra_descs);
    }
    for (const room_class* r : a.rooms) {
        o << "ROOM " << r->vnum << " flags=" << r->flags << " sector=" << r->sector << '\n';
        field(o, " title", r->title);
        field(o, " description", r->description);
        // The six directions are written whether or not the room has an exit there, so an exit
        // that appears or vanishes changes its own D line.
        for (int d = 0; d < 6; ++d) {
            const exit_rec& e = r->exits[d];
            o << " D" << d << ' ' << e.to_room << ' ' << e.key << ' ' << e.door_type << '\n';
            field(o, "  keywords", e.keywords);
            field(o, "  description", e.description);
        }
        extras(o, r->extra_descs);
    }
    // Resets are compared list by list here, so how the lists interleave does not show. The game
    // view covers that, since it keeps one sequence in file order.
    for (char list : {'M', 'O', 'P', 'D', 'R'})
        for (const reset_class* r : reset_list_view(a.resets, list))
            o << "RESET " << r->letter << ' ' << r->arg1 << ' ' << r->arg2 << ' ' << r->arg3 << '\n';
    // The KEPT prefix sets these records apart from those attached to a mobile, so one that moves
    // between the two places on a reload is noticed.
    for (const shop_rec& s : a.orphan_shops) {
        o << "KEPT SHOP " << s.keeper;
        for (int t : s.buy_types) o << ' ' << t;
        o << ' ' << s.profit_buy << ' ' << s.profit_sell << ' ' << s.open_hour << ' '
          << s.close_hour << '\n';
    }
    for (const special_line& s : a.orphan_specials) {
        o << "KEPT SPECIAL " << s.vnum << '\n';
        field(o, " special", s.spec_fun);
    }
    for (const game_rec& g : a.orphan_games) {
        o << "KEPT GAME " << g.owner << ' ' << g.value0 << ' ' << g.value1 << ' ' << g.value2 << '\n';
        field(o, " game_fun", g.game_fun);
    }
    return o.str();
}

// ---- the game's view of an area file ----
//
// What the game server takes from a file, read the way it reads it: strings
// from their first non-blank character up to '~', trailing blanks and line
// ends included (CRs dropped), numbers with '|' sums, records keyed by vnum,
// the last shop, special or game line of a mobile counting, the last 'D'
// entry of a door counting. Items the server ignores (reset if-flags, object
// cost, the room's area number, the mobile's hit and damage dice, armour,
// gold, experience and position) are skipped. Resets are compared in one
// sequence in file order, as the game runs them.

class game_reader {
public:
    // Stores a reference, not a copy, so the text must outlive the reader.
    explicit game_reader(const std::string& text) : t_(text) {}

    // Once cleared it stays false: no method sets it again, so callers may do several reads in a
    // row and test it once afterwards.
    bool ok = true;

    void ws() {
        while (p_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[p_]))) ++p_;
    }
    // Returns -1 at the end of the text without clearing ok, so loops that wait for an end letter
    // must test for a negative value themselves.
    int letter() {
        ws();
        return p_ < t_.size() ? static_cast<unsigned char>(t_[p_++]) : -1;
    }
    std::string word() {
        ws();
        size_t s = p_;
        while (p_ < t_.size() && !std::isspace(static_cast<unsigned char>(t_[p_]))) ++p_;
        return t_.substr(s, p_ - s);
    }
    // Blanks and line ends before the text are dropped, those before the '~' are kept: \"\\n
    // d\\n~\" reads as \"d\\n\". Without a closing '~' the read fails and moves to the end of the
    // text, so nothing after it is taken for data.
    std::string str() {
        ws();
        size_t e = t_.find('~', p_);
        if (e == std::string::npos) {
            ok = false;
            p_ = t_.size();
            return "";
        }
        std::string s = t_.substr(p_, e - p_);
        p_ = e + 1;
        // The server drops every CR, so CR LF and LF read alike.
        std::string out;
        for (char c : s)
            if (c != '\r') out += c;
        return out;
    }
    // Stops right after the last digit and leaves what follows unread. The sign belongs to its own
    // term and the recursion adds the rest: \"1|4|8\" gives 13 and \"-1|4\" gives 3. Where no
    // digit stands, ok is cleared and 0 returned.
    long long num() {
        ws();
        bool neg = false;
        if (p_ < t_.size() && (t_[p_] == '+' || t_[p_] == '-')) neg = t_[p_++] == '-';
        if (p_ >= t_.size() || !std::isdigit(static_cast<unsigned char>(t_[p_]))) {
            ok = false;
            return 0;
        }
        long long v = 0;
        while (p_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[p_])))
            v = v * 10 + (t_[p_++] - '0');
        if (neg) v = -v;
        if (p_ < t_.size() && t_[p_] == '|') {
            ++p_;
            v += num();
        }
        return v;
    }
    // Undoes the one character letter() has just returned. The blanks letter() skipped before it
    // need not come back, as the next read would skip them again.
    void unget() {
        if (p_ > 0) --p_;
    }
    // Drops the rest of the current line. num(), word() and str() all stop before the line end, so
    // calling this after them does not swallow the following line.
    void eol() {
        size_t e = t_.find('\n', p_);
        p_ = e == std::string::npos ? t_.size() : e + 1;
    }

private:
    const std::string& t_;
    size_t p_ = 0;
};

// Leading decimal integer, as the server converts a value string.
long long leading_int(const std::string& s) { return std::strtoll(s.c_str(), nullptr, 10); }

// Tells whether value slot 0 to 3 of an object of this type holds a spell name instead of a
// number: slots 1 to 3 for types 2, 10 and 26, slot 3 alone for types 3 and 4.
bool spell_type(long long type, int slot) {
    if (type == 2 || type == 10 || type == 26) return slot >= 1;
    if (type == 3 || type == 4) return slot == 3;
    return false;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Two views are equal when their dumps are. Records keyed by vnum go into maps, so their order in
// the file does not count and a later one replaces an earlier one; helps and resets are vectors
// because their order does count.
struct game_view {
    std::string area = "(none)";
    long long recall = -105;
    std::vector<std::string> helps;
    std::map<long long, std::string> mobs, objs, rooms, shops, specials, games;
    std::vector<std::string> resets;
    bool ok = true;
    std::string dump() const {
        std::ostringstream o;
        o << "AREA " << area << "\nRECALL " << recall << '\n';
        for (auto& h : helps) o << "HELP " << h << '\n';
        // The \"--\" line closes each map even when it is empty. Without it a record that moved
        // from one kind to the next could give the same text.
        for (auto* m : {&mobs, &objs, &rooms, &shops, &specials, &games}) {
            for (auto& [k, v] : *m) o << k << ": " << v << '\n';
            o << "--\n";
        }
        for (auto& r : resets) o << "RESET " << r << '\n';
        return o.str();
    }
};

// Reads a '#', then the block's name, then hands over to the branch for that block, which must
// read up to and including the block's end mark so that the next '#' is found. Reading ends at
// \"#$\", at a character other than '#', at the end of the text or at the first failure.
game_view read_game_view(const std::string& text) {
    game_view g;
    game_reader in(text);
    // Each item read is appended to `cur`, in reading order.
    std::string cur;
    // The brackets keep neighbouring strings apart: \"ab\" and \"c\" give [ab][c], which differs
    // from [a][bc].
    auto S = [&] { cur += "[" + in.str() + "]"; };
    auto N = [&] { cur += std::to_string(in.num()) + " "; };
    // Keeps the low 32 bits, so a flag word with its top bit set reads alike in both spellings:
    // -2147483648 and 2147483648 both give 2147483648.
    auto F = [&] { cur += std::to_string(static_cast<unsigned long long>(in.num()) & 0xffffffffu) + " "; };
    while (in.ok) {
        if (in.letter() != '#') break;
        std::string block = in.word();
        if (block == "AREA") {
            g.area = "[" + in.str() + "]";
        } else if (block == "RECALL") {
            g.recall = in.num();
            // 65431 is 65536 - 105, which is -105 in 16 unsigned bits. Both spellings and a file
            // without a RECALL block therefore give the same view.
            if (g.recall == 65431) g.recall = -105;
        } else if (block == "HELPS") {
            for (;;) {
                // The end mark is an entry too, with a number before its \"$\" keyword, so the
                // number is read first and dropped with the rest of cur.
                cur = std::to_string(in.num());
                std::string kw = in.str();
                if (kw == "$" || !in.ok) break;
                cur += " [" + kw + "]";
                S();
                g.helps.push_back(cur);
            }
        } else if (block == "MOBILES") {
            for (;;) {
                if (in.letter() != '#') { in.ok = false; break; }
                long long vnum = in.num();
                if (vnum == 0 || !in.ok) break;
                cur.clear();
                // Each call moves the reader on, so the order matters; the comma operator
                // guarantees left to right, which function arguments would not. F masks the two
                // flag words, while N keeps the sign of the number after them.
                S(), S(), S(), S(), F(), F(), N();
                // A missing 'S' only clears ok. This mobile is still stored, and the test after
                // the next vnum then ends the loop.
                if (in.letter() != 'S') in.ok = false;
                N();   // level; then hitroll, armour, two dice, gold, experience, position
                // The dice are taken with word(), as num() would stop at the 'd' of \"1d1+1\" and
                // the reads after it would go astray.
                in.num(), in.num(), in.word(), in.word(), in.num(), in.num(), in.num();
                S(), N();   // race, sex
                g.mobs[vnum] = cur;
            }
        } else if (block == "OBJECTS") {
            for (;;) {
                if (in.letter() != '#') { in.ok = false; break; }
                long long vnum = in.num();
                if (vnum == 0 || !in.ok) break;
                cur.clear();
                S(), S(), S(), S();
                long long type = in.num();
                cur += std::to_string(type) + " ";
                F(), F();
                for (int i = 0; i < 4; ++i) {
                    std::string v = in.str();
                    // Spell names are compared without regard to case, and \"0\" and an empty
                    // string both count as no spell. For type 2 the values \"1~ bless~ 0~ ~\" give
                    // 1,{bless}{}{}.
                    if (spell_type(type, i)) {
                        v = lower(v);
                        cur += "{" + (v == "0" ? std::string() : v) + "}";
                    } else {
                        cur += std::to_string(leading_int(v)) + ",";
                    }
                }
                N();   // weight; then the cost and one more number
                in.num(), in.num();
                // Applies and extra descriptions are gathered apart, so how the 'A' and 'E'
                // entries are mixed in the file does not count, while the order within each kind
                // does.
                std::string o = cur, applies, extras;
                for (;;) {
                    int c = in.letter();
                    cur.clear();
                    if (c == 'A') {
                        N(), N();
                        applies += " A" + cur;
                    } else if (c == 'E') {
                        S(), S();
                        extras += " E" + cur;
                    } else {
                        in.unget();   // the '#' of the next object
                        break;
                    }
                }
                g.objs[vnum] = o + applies + extras;
            }
        } else if (block == "ROOMS") {
            for (;;) {
                if (in.letter() != '#') { in.ok = false; break; }
                long long vnum = in.num();
                if (vnum == 0 || !in.ok) break;
                cur.clear();
                S(), S();
                in.num();   // area number
                F(), N();
                std::string r = cur, extras;
                // Keyed by direction, so a file that stores D2 before D0 gives the same view as
                // one in direction order. The exit \"D0 ~ ~ 0 0 31\" ends up as \" D0[][]0 0 31
                // \".
                std::map<long long, std::string> doors;
                for (;;) {
                    int c = in.letter();
                    cur.clear();
                    if (c == 'D') {
                        long long d = in.num();
                        S(), S(), N(), N(), N();
                        doors[d] = cur;
                    } else if (c == 'E') {
                        S(), S();
                        extras += " E" + cur;
                    } else {
                        break;   // 'S'
                    }
                }
                for (auto& [d, e] : doors) r += " D" + std::to_string(d) + e;
                g.rooms[vnum] = r + extras;
            }
        } else if (block == "RESETS") {
            for (;;) {
                int c = in.letter();
                // The test for a negative value is what ends an unclosed block: at the end of the
                // text letter() keeps returning -1, and this loop does not look at ok.
                if (c == 'S' || c < 0) break;
                if (c == '*') { in.eol(); continue; }
                in.num();   // if-flag
                cur = std::string(1, static_cast<char>(c)) + " ";
                N(), N();
                // G and R lines carry two numbers after the if-flag, the others three. num() skips
                // line ends, so reading a third one here would take it from the next line. \"M 0
                // 10 1 30\" becomes \"M 10 1 30 \".
                if (c != 'G' && c != 'R') N();
                in.eol();
                g.resets.push_back(cur);
            }
        } else if (block == "SHOPS") {
            for (;;) {
                long long keeper = in.num();
                if (keeper == 0 || !in.ok) break;
                cur.clear();
                // Five item types, two profits and two hours follow the keeper, as in \"10 1 0 0 0
                // 0 120 80 0 23\". The rest of the line is free text and is dropped.
                for (int i = 0; i < 9; ++i) N();
                in.eol();
                g.shops[keeper] = cur;
            }
        } else if (block == "SPECIALS") {
            for (;;) {
                int c = in.letter();
                if (c == 'S' || c < 0) break;
                // A '*' line falls through to eol() and is skipped whole. On the others the letter
                // is followed by the mobile's vnum and the name of its special.
                if (c != '*') {
                    long long v = in.num();
                    g.specials[v] = in.word();
                }
                in.eol();
            }
        } else if (block == "GAMES") {
            for (;;) {
                int c = in.letter();
                if (c == 'S' || c < 0) break;
                long long v = in.num();
                cur.clear();
                S(), N(), N(), N();
                in.eol();
                g.games[v] = cur;
            }
        } else if (block == "$") {
            break;
        } else {
            // A block name not handled above fails the view, and with it the round trip's ASSERT
            // on ok, so a new kind of block needs a branch here before a corpus file may use it.
            in.ok = false;
        }
    }
    g.ok = in.ok;
    return g;
}

// ---- the round trip ----

struct temp_dir {
    std::string path;
    // The working directory belongs to the whole process, so the previous one is kept for the
    // destructor to go back to. Two of these alive at once must end in reverse order.
    std::string old;
    temp_dir() {
        // A writable array, because mkdtemp() puts the generated name in place of the X's.
        char buf[] = "/tmp/qm_roundtrip_XXXXXX";
        path = ::mkdtemp(buf);
        char cwd[4096];
        old = ::getcwd(cwd, sizeof cwd);
        EXPECT_EQ(::chdir(path.c_str()), 0);
    }
    ~temp_dir() {
        // Goes back first, so that the process is not standing in the directory it removes.
        EXPECT_EQ(::chdir(old.c_str()), 0);
        std::string cmd = "rm -rf '" + path + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
};

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the caller goes on to use it.
void copy_file(const std::string& from, const std::string& to) {
    std::ofstream(to, std::ios::binary) << slurp(from);
}

// The area is emptied first, so the second load into the same object cannot pass on what the first
// one left there.
read_result load_text(area_class& area, const std::string& text) {
    area.clear_area();
    text_input in(text);
    return read_area_contents(area, in);
}

class corpus_roundtrip : public ::testing::TestWithParam<std::string> {};

// Checks two independent things: that the model and the saved bytes settle after one save, and
// that the saved file means the same to the game as the original.
TEST_P(corpus_roundtrip, SaveAndLoadKeepModelAndGame) {
    temp_dir dir;
    // The shipped spell list names the spell slots, as in a real session.
    copy_file(std::string(QM_DATA_DIR) + "/SPELLS.LST", "SPELLS.LST");
    const std::string original = slurp(GetParam());
    ASSERT_FALSE(original.empty());

    area_class area;
    read_result first = load_text(area, original);
    ASSERT_TRUE(first.ok) << first.message << " line " << first.line;
    // Taken before the save, so it shows the model exactly as the load left it.
    const std::string model1 = dump_model(area);
    const std::string saved1 = area_text(area);

    read_result second = load_text(area, saved1);
    ASSERT_TRUE(second.ok) << second.message << " line " << second.line;
    EXPECT_EQ(dump_model(area), model1);
    const std::string saved2 = area_text(area);
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not two whole
    // area files.
    EXPECT_TRUE(saved2 == saved1) << "the second save differs from the first";

    // Stock files are LF only and stay so.
    if (original.find('\r') == std::string::npos) {
        EXPECT_EQ(saved1.find('\r'), std::string::npos);
    }

    // The view reads the original bytes without going through the area model. Data that the loader
    // drops would be missing from both model dumps and pass unnoticed there; here it shows.
    game_view before = read_game_view(original);
    game_view after = read_game_view(saved1);
    // Both reads must have reached a proper end first, as two views cut short at the same place
    // could compare equal.
    ASSERT_TRUE(before.ok);
    ASSERT_TRUE(after.ok);
    EXPECT_EQ(after.dump(), before.dump());
}

// GoogleTest accepts only letters, digits and underscores in these names, so \"x/a-b.are\" becomes
// a_b_are. The directory is not part of the label, and labels must be unique within the suite.
std::string file_label(const ::testing::TestParamInfo<std::string>& info) {
    std::string n = info.param.substr(info.param.rfind('/') + 1);
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(corpus, corpus_roundtrip, ::testing::ValuesIn(corpus_files()), file_label);
// An empty corpus gives no instances, which GoogleTest would otherwise report as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(corpus_roundtrip);

// Makes a missing corpus visible as a skipped test, where the suite above would just run nothing.
TEST(corpus_roundtrip_presence, CorpusIsThere) {
    if (corpus_files().empty())
        GTEST_SKIP() << "no area files under " << corpus_dir()
                     << " (set QM_CORPUS): the corpus round trip did not run";
    SUCCEED();
}

// The game view itself must see what matters, or the comparison above
// proves nothing.
TEST(game_view_check, NoticesLostGameData) {
    // One small record for each kind the changes below touch. find() takes the first match, so a
    // text to be replaced must occur first at the place that is meant.
    const std::string base =
        "#AREA A~\n#MOBILES\n#10\nn~\ns~\nl\n~\nd\n~\n1 0 0 S\n5 0 0 1d1+1 1d1+1\n0 0\n8 Human~ 1\n#0\n"
        "#OBJECTS\n#20\nn~\ns~\nl~\nact~\n2 0 1\n1~ bless~ 0~ ~\n7 1000 0\nA\n1 2\n#0\n"
        "#ROOMS\n#30\nt~\nd\n~\n0 0 1\nD0\n~\n~\n0 0 31\nS\n#0\n"
        "#RESETS\nM 0 10 1 30\nO 0 20 1 30\nS\n#SHOPS\n10 1 0 0 0 0 120 80 0 23\n0\n"
        "#SPECIALS\nM 10 spec_a\nS\n#$\n";
    const std::string same = read_game_view(base).dump();
    EXPECT_TRUE(read_game_view(base).ok);
    const std::vector<std::pair<std::string, std::string>> changes = {
        {"120 80", "100 100"},       // shop profits
        {"act~", "~"},               // action description
        {"bless~", "~"},             // a spell
        {"7 1000 0", "8 1000 0"},    // weight
        {"A\n1 2\n", ""},            // an apply
        {"0 0 31", "0 0 32"},        // an exit
        {"spec_a", "spec_b"},        // a special
        {"8 Human~", "8 Elf~"},      // race
        {"t~\nd\n~", "t ~\nd\n~"},    // a blank at the end of a string
        {"t~\nd\n~", "t~\nd\n\n~"},   // a line end at the end of a string
        {"M 0 10 1 30\nO 0 20 1 30", "O 0 20 1 30\nM 0 10 1 30"},   // the order of resets
    };
    for (const auto& [from, to] : changes) {
        std::string changed = base;
        // A text that is not in base makes find() return npos and replace() throw, so an entry
        // that no longer fits base fails the test and does not pass by accident.
        changed.replace(changed.find(from), from.size(), to);
        EXPECT_NE(read_game_view(changed).dump(), same) << from;
    }
    // What the server ignores is not part of the view.
    std::string ignored = base;
    // Alters the numbers after the level and the first dice, then the if-flag of a reset. These
    // are read to keep the position right but never appended to the view.
    ignored.replace(ignored.find("5 0 0 1d1+1"), 11, "5 3 4 2d8+9");
    ignored.replace(ignored.find("M 0 10"), 6, "M 1 10");
    EXPECT_EQ(read_game_view(ignored).dump(), same);
}

}  // namespace
