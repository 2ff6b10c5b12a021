// `quillmark map`: the atlas on standard output or written to a file as a
// save writes one, --room, what it refuses, and the atlas of a corpus area
// read back by an XML parser and, where one is installed, by a browser.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "area/map_svg_check.h"
#include "format/reader.h"
#include "format/writer.h"
#include "shell/batch.h"
#include "support/game_server.h"
#include "support/tmux_session.h"
#include "batch_fixture.h"

namespace {

// The text of the room element with this id, up to its end.
std::string room_element(const std::string& svg, const std::string& id) {
    const size_t at = svg.find("<g class=\"room\" id=\"" + id + "\"");
    if (at == std::string::npos) return "";
    return svg.substr(at, svg.find("</g>", at) - at);
}

}  // namespace

TEST(BatchMap, TheAtlasGoesToStandardOutput) {
    temp_dir dir;
    copy_lists(dir.path());
    write_file(dir / "tiny.are", tiny_area);
    const run_result r = run({"map", "tiny.are"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u) << r.out.substr(0, 200);
    EXPECT_EQ(r.out.substr(r.out.size() - 7), "</svg>\n");
    // The gate, which starts the layout, and the hall north of it through a
    // door its reset closes; the gate's way south leads to another area.
    EXPECT_NE(room_element(r.out, "room-1200").find("box start"), std::string::npos) << r.out;
    EXPECT_NE(room_element(r.out, "room-1200").find("The Gate"), std::string::npos);
    EXPECT_NE(room_element(r.out, "room-1201").find("The Hall"), std::string::npos);
    EXPECT_NE(r.out.find("(3001)"), std::string::npos);
    EXPECT_NE(r.out.find("<title>{ 1 5} Tester  Tiny Tower</title>"), std::string::npos);
    // The same bytes again; nothing written beside the area file.
    EXPECT_EQ(run({"map", "tiny.are"}, dir.path()).out, r.out);
    EXPECT_EQ(read_file(dir / "tiny.are"), tiny_area);
    EXPECT_EQ(run({"map", "tiny.are", "-o", "-"}, dir.path()).out, r.out);

    if (!have_python3()) GTEST_SKIP() << "python3 is not installed: the atlas was not read back by an XML parser";
    write_file(dir / "read.svg", r.out);
    const std::string path = (dir / "read.svg").string();
    const svg_seen seen = parse_svgs({path})[path];
    EXPECT_TRUE(seen.parsed) << seen.error;
    EXPECT_EQ(seen.rooms, 2);
    EXPECT_EQ(seen.boxes.at("room-1200"), "box start");
    EXPECT_EQ(seen.stub_labels, std::vector<std::string>{"(3001)"});
}

TEST(BatchMap, MinusOWritesTheFileAndNamesIt) {
    temp_dir dir;
    copy_lists(dir.path());
    write_file(dir / "tiny.are", tiny_area);
    const std::string atlas = run({"map", "tiny.are"}, dir.path()).out;
    write_file(dir / "tiny.svg", "an older atlas");
    const run_result r = run({"map", "tiny.are", "-o", "tiny.svg"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "tiny.svg: the atlas of tiny.are, 2 rooms\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_file(dir / "tiny.svg"), atlas);
    // No temporary file stays beside it.
    std::vector<std::string> names = dir.names();
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& n) { return n.size() > 4 && n.substr(n.size() - 4) == ".LST"; }),
                names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"tiny.are", "tiny.svg"}));
    // --output is -o.
    ASSERT_EQ(run({"map", "--output", "other.svg", "tiny.are"}, dir.path()).status, 0);
    EXPECT_EQ(read_file(dir / "other.svg"), atlas);
}

// A write that fails leaves the old file as it was and nothing else behind;
// a stop signal in the middle of the write acts once the whole file is there.
TEST(BatchMap, MinusOWritesAtomically) {
    const struct {
        const char* what;
        int error;    // a failed write, or
        int signal;   // a signal during it
    } cases[] = {
        {"disk full", ENOSPC, 0},
        {"Ctrl-C", 0, SIGINT},
    };
    for (const auto& c : cases) {
        temp_dir dir;
        write_file(dir / "tiny.are", tiny_area);
        write_file(dir / "tiny.svg", "an older atlas");
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
            if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) ::_exit(127);
            if (c.error) inject_save_fault(save_step::write, c.error);
            if (c.signal) inject_save_signal(save_step::write, c.signal);
            map_options options;
            options.lists_dir = QM_DATA_DIR;
            options.output = "tiny.svg";
            ::_exit(batch_map("tiny.are", options));
        }
        int wstatus = 0;
        ASSERT_EQ(::waitpid(pid, &wstatus, 0), pid);
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"tiny.are", "tiny.svg"})) << c.what;
        if (c.error) {
            EXPECT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 1) << c.what << " " << wstatus;
            EXPECT_EQ(read_file(dir / "tiny.svg"), "an older atlas") << c.what;
        } else {
            EXPECT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == c.signal) << c.what << " " << wstatus;
            const std::string svg = read_file(dir / "tiny.svg");
            EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n") << c.what;
        }
    }
}

TEST(BatchMap, RoomPicksTheRoomTheLayoutStartsFrom) {
    temp_dir dir;
    copy_lists(dir.path());
    write_file(dir / "tiny.are", tiny_area);
    const run_result gate = run({"map", "tiny.are", "--room", "1200"}, dir.path());
    const run_result hall = run({"map", "--room", "1201", "tiny.are"}, dir.path());
    ASSERT_EQ(gate.status, 0) << gate.err;
    ASSERT_EQ(hall.status, 0) << hall.err;
    EXPECT_EQ(gate.out, run({"map", "tiny.are"}, dir.path()).out);   // the lowest vnum by default
    EXPECT_NE(room_element(hall.out, "room-1201").find("box start"), std::string::npos) << hall.out;
    EXPECT_EQ(room_element(hall.out, "room-1200").find("box start"), std::string::npos);
}

TEST(BatchMap, BadUsageAndBadFilesWriteNothing) {
    temp_dir dir;
    copy_lists(dir.path());
    write_file(dir / "tiny.are", tiny_area);
    write_file(dir / "broken.are", "#AREA Broken~\n#ROOMS\n#1200\nA room~\n~\nx 0 1\nS\n#0\n#$\n");
    const std::string see = "quillmark: see 'quillmark help map'\n";
    // With -o, standard output is free: the problems of the file go there,
    // as fmt prints them; without it they go to standard error and standard
    // output gets nothing, not a piece of an atlas.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
        std::string out = "";
    } cases[] = {
        {{"map"}, 2, "quillmark: map: FILE.are is required\n" + see},
        {{"map", "tiny.are", "more.are"}, 2, "quillmark: map: unexpected argument 'more.are'\n" + see},
        {{"map", "--rooms", "1200", "tiny.are"}, 2, "quillmark: map: unknown option '--rooms'; did you mean '--room'?\n" + see},
        {{"map", "tiny.are", "--room", "gate"}, 2, "quillmark: map: Could not convert: --room = gate\n" + see},
        {{"map", "tiny.are", "--room", "1299", "-o", "tiny.svg"}, 2, "",
         "tiny.are: error: --room 1299 is no room of the file [map-no-room]\n"},
        {{"map", "tiny.are", "--room", "0"}, 2, "tiny.are: error: --room 0 is no room of the file [map-no-room]\n"},
        {{"map", "tiny.are", "-o", "tiny.are"}, 2,
         "quillmark: map: -o tiny.are is the area file itself; the atlas goes to a file of its own\n"},
        {{"map", "tiny.are", "-o", "./tiny.are"}, 2,
         "quillmark: map: -o ./tiny.are is the area file itself; the atlas goes to a file of its own\n"},
        {{"map", "missing.are"}, 1, "missing.are: error: cannot read: No such file or directory [file-unreadable]\n"},
        {{"map", "missing.are", "-o", "missing.svg"}, 1, "",
         "missing.are: error: cannot read: No such file or directory [file-unreadable]\n"},
        {{"map", "broken.are"}, 1, "broken.are:6: error: Integer Expected [read-fault]\n"},
        {{"map", "tiny.are", "-o", "no-such-dir/tiny.svg"}, 1, "",
         "no-such-dir/tiny.svg: error: not saved: No such file or directory [not-saved]\n"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        const run_result r = run(c.args, dir.path());
        EXPECT_EQ(r.status, c.status) << shown;
        EXPECT_EQ(r.err, c.err) << shown;
        EXPECT_EQ(r.out, c.out) << shown;
    }
    // Files named, when written, only by what succeeded: nothing here.
    std::vector<std::string> names = dir.names();
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& n) { return n.size() > 4 && n.substr(n.size() - 4) == ".LST"; }),
                names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"broken.are", "tiny.are"}));
    EXPECT_EQ(read_file(dir / "tiny.are"), tiny_area);
}

// ---- a corpus area, read back ----

namespace {

class map_corpus_atlas : public testing::Test {
protected:
    temp_dir dir;
    std::string svg_path;
    int room_count = 0;

    // Writes the atlas of midgaard with the program; false (and a skip
    // reason) without the corpus.
    bool write_atlas(std::string& why) {
        const std::string area = (stock_area_dir() / "midgaard.are").string();
        if (!fs::exists(area)) {
            why = "no " + area + " (set QM_CORPUS)";
            return false;
        }
        copy_lists(dir.path());
        fs::copy_file(area, dir / "midgaard.are");
        const run_result r = run({"map", "midgaard.are", "-o", "midgaard.svg"}, dir.path());
        EXPECT_EQ(r.status, 0) << r.err;
        svg_path = (dir / "midgaard.svg").string();
        // The rooms of the file, by its own #ROOMS block: one "#VNUM" line
        // each up to "#0".
        const std::string text = read_file(dir / "midgaard.are");
        const size_t rooms = text.find("#ROOMS"), end = text.find("\n#0", rooms);
        const std::string block = text.substr(rooms, end - rooms);
        const std::regex vnum_line(R"(\n#[1-9][0-9]*\s*\n)");
        room_count = int(std::distance(std::sregex_iterator(block.begin(), block.end(), vnum_line), std::sregex_iterator()));
        EXPECT_GT(room_count, 100);
        return r.status == 0;
    }
};

// Chromium from the QM_CHROMIUM setting, or on PATH; "" when there is none.
std::string find_chromium() {
    if (const char* set = std::getenv("QM_CHROMIUM"); set && *set) return set;
    for (const char* name : {"chromium", "chromium-browser", "google-chrome", "google-chrome-stable"}) {
        const std::string probe = std::string("command -v ") + name + " >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0) return name;
    }
    return "";
}

// Runs headless Chromium on `url` with a fresh profile and returns the DOM
// it ends with (empty when it failed).
std::string chromium_dom(const std::string& chromium, const fs::path& dir, const std::string& url) {
    const fs::path profile = dir / "chromium-profile";
    fs::create_directories(profile);
    std::string cmd = "timeout 120 " + shell_quoted(chromium) +
                      " --headless --disable-gpu --no-first-run --disable-background-networking"
                      " --disable-component-update --disable-sync --user-data-dir=" +
                      shell_quoted(profile.string());
    if (::geteuid() == 0) cmd += " --no-sandbox";   // Chromium's sandbox refuses to run as root
    const fs::path out = dir / "dom.txt", err = dir / "chromium.log";
    cmd += " --dump-dom " + shell_quoted(url) + " > " + shell_quoted(out.string()) + " 2> " + shell_quoted(err.string());
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(status, 0) << cmd << "\n" << read_file(err);
    return read_file(out);
}

int count_of_text(const std::string& text, const std::string& piece) {
    int n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

}  // namespace

TEST_F(map_corpus_atlas, an_xml_parser_reads_one_element_per_room) {
    std::string why;
    if (!write_atlas(why)) GTEST_SKIP() << why << ": the atlas of a corpus area was not checked";
    if (!have_python3()) GTEST_SKIP() << "python3 is not installed: no XML parser to read the atlas back";
    const svg_seen seen = parse_svgs({svg_path})[svg_path];
    EXPECT_TRUE(seen.parsed) << seen.error;
    EXPECT_EQ(seen.rooms, room_count);
    EXPECT_EQ(seen.unique_ids, room_count);
}

// The atlas in a real browser engine: as a document of its own (the
// browser's XML parser refuses a malformed one), and inline in a page whose
// script counts the rooms the browser laid out with a size.
TEST_F(map_corpus_atlas, a_browser_shows_one_element_per_room) {
    const std::string chromium = find_chromium();
    if (chromium.empty())
        GTEST_SKIP() << "no Chromium on PATH (chromium, chromium-browser, google-chrome) and QM_CHROMIUM not set: "
                        "the atlas was not loaded in a browser";
    std::string why;
    if (!write_atlas(why)) GTEST_SKIP() << why << ": the atlas of a corpus area was not loaded in a browser";

    const std::string alone = chromium_dom(chromium, dir.path(), "file://" + svg_path);
    EXPECT_EQ(alone.find("parsererror"), std::string::npos) << alone.substr(0, 2000);
    EXPECT_EQ(count_of_text(alone, "<g class=\"room\" id=\"room-"), room_count);

    std::string svg = read_file(svg_path);
    svg.erase(0, svg.find("<svg"));
    write_file(dir / "page.html",
               "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>atlas</title></head><body>\n" + svg +
                   "<script>\n"
                   "const rooms = document.querySelectorAll('svg g.room');\n"
                   "const ids = new Set();\n"
                   "let sized = 0;\n"
                   "rooms.forEach(g => { ids.add(g.id); const b = g.getBBox(); if (b.width > 0 && b.height > 0) ++sized; });\n"
                   "const out = document.createElement('pre');\n"
                   "out.id = 'qm-result';\n"
                   "out.textContent = 'rooms=' + rooms.length + ' ids=' + ids.size + ' sized=' + sized;\n"
                   "document.body.appendChild(out);\n"
                   "</script>\n</body></html>\n");
    const std::string page = chromium_dom(chromium, dir.path(), "file://" + (dir / "page.html").string());
    const std::string n = std::to_string(room_count);
    EXPECT_NE(page.find("<pre id=\"qm-result\">rooms=" + n + " ids=" + n + " sized=" + n + "</pre>"), std::string::npos)
        << page.substr(page.find("qm-result") == std::string::npos ? 0 : page.find("qm-result"), 200);
}
