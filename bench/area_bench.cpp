// Load and save times of large generated areas, measured against a plain
// token scan of the same file in the same run.
//
//   quillmark_bench [directory]
//
// Generates two valid areas (a large one and one a tenth of its size) in the
// directory (default: a fresh one under /tmp), then reports for each the best
// of several runs of: the token scan (read the file, count the words), load
// (read the file into the model and sort it) and save (build the text and
// write it safely: temporary file, sync, rename), with the ratios.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "area/writer.h"

namespace {

struct sizes {
    int mobs, objs, rooms, resets;
};

// A valid area with realistic record sizes: every reference names a record
// of the area, a third of the rooms have doors, shops and specials sit on
// some mobiles.
std::string generate_area(const sizes& n) {
    std::string t;
    t.reserve(static_cast<size_t>(n.rooms) * 700 + static_cast<size_t>(n.mobs) * 400 +
              static_cast<size_t>(n.objs) * 300 + static_cast<size_t>(n.resets) * 50);
    const int base = 100000;   // vnums 100000 upwards: area 1000
    auto num = [&](long v) { t += std::to_string(v); };
    t += "#AREA {10 40} Bench  A Very Large Area~\n\n#RECALL 100000\n\n";
    t += "#HELPS\n1 BENCH~\nA help entry of the generated area.\nIt has two lines.\n~\n0 $~\n\n";

    t += "#MOBILES\n";
    for (int i = 0; i < n.mobs; ++i) {
        t += '#';
        num(base + i);
        t += "\nguard soldier g";
        num(i);
        t += "~\na city guard~\nA city guard stands here, watching the street.\n~\n"
             "The guard wears the colours of the city. He looks tired but alert,\n"
             "and his hand never strays far from the hilt of his sword.\n~\n";
        num(1 | (i % 7 == 0 ? 64 : 0));
        t += ' ';
        num(i % 5 == 0 ? 8 : 0);
        t += ' ';
        num(i % 2000 - 1000);
        t += " S\n";
        num(1 + i % 50);
        t += " 0 0 0d0+0 0d0+0\n0 0\n8 Human~ ";
        num(i % 3);
        t += '\n';
    }
    t += "#0\n\n#OBJECTS\n";
    static const int types[] = {5, 9, 2, 10, 20, 15, 19};
    for (int i = 0; i < n.objs; ++i) {
        int type = types[i % 7];
        t += '#';
        num(base + i);
        t += "\nsword blade s";
        num(i);
        t += "~\na long sword~\nA long sword lies here, gleaming.~\n~\n";
        num(type);
        t += ' ';
        num(i % 4 == 0 ? 64 : 0);
        t += ' ';
        num(type == 5 ? 8193 : 1);
        t += '\n';
        if (type == 2 || type == 10)
            t += "12~ bless~ armor~ ~\n";
        else if (type == 15)
            t += "100~ 0~ ";
        else {
            num(i % 10);
            t += "~ ";
            num(i % 6);
            t += "~ ";
            num(i % 4 + 1);
            t += "~ ";
            num(i % 3);
            t += "~\n";
        }
        if (type == 15) t += "0~ 0~\n";
        num(1 + i % 40);
        t += " 1000 0\n";
        if (i % 3 == 0) t += "A\n18 2\nA\n19 1\n";
        if (i % 5 == 0) t += "E\nsword blade~\nThe blade bears the mark of its smith.\n~\n";
    }
    t += "#0\n\n#ROOMS\n";
    for (int i = 0; i < n.rooms; ++i) {
        t += '#';
        num(base + i);
        t += "\nA Street in the City~\n"
             "The street runs on between tall houses of grey stone. Shutters hang\n"
             "open above, and the smell of bread drifts from a bakery nearby. The\n"
             "cobbles are worn smooth by countless feet.\n~\n";
        num((base + i) / 100);
        t += ' ';
        num(i % 9 == 0 ? 8 : 0);
        t += ' ';
        num(1 + i % 5);
        t += '\n';
        int east = base + (i + 1) % n.rooms, west = base + (i + n.rooms - 1) % n.rooms;
        bool door = i % 3 == 0;
        t += "D1\nThe street goes on to the east.\n~\n";
        t += door ? "door~\n1 " : "~\n0 ";
        num(door ? base + i % n.objs : -1);
        t += ' ';
        num(east);
        t += "\nD3\nThe street goes on to the west.\n~\n~\n0 -1 ";
        num(west);
        t += '\n';
        if (i % 5 == 0) t += "E\nbakery bread~\nWarm loaves are stacked in the window.\n~\n";
        t += "S\n";
    }
    t += "#0\n\n#RESETS\n";
    // Groups of an 'M' with an 'E' and a 'G', then 'O', 'P' and 'D' lines.
    for (int r = 0, i = 0; r < n.resets; ++i) {
        auto line = [&](char c, int a1, int a2, int a3, bool third) {
            if (r >= n.resets) return;
            t += c;
            t += " 0 ";
            num(a1);
            t += ' ';
            num(a2);
            if (third) {
                t += ' ';
                num(a3);
            }
            t += "  * comment\n";
            ++r;
        };
        int room = base + i % n.rooms, mob = base + i % n.mobs, obj = base + i % n.objs;
        line('M', mob, 2, room, true);
        line('E', obj, 1, 16, true);
        line('G', base + (i + 1) % n.objs, 1, 0, false);
        line('O', base + (i + 2) % n.objs, 1, room, true);
        line('P', base + (i + 3) % n.objs, 1, base + (i + 2) % n.objs, true);
        if (i % 3 == 0) line('D', room, 1, 1, true);
    }
    t += "S\n\n#SHOPS\n";
    for (int i = 0; i < n.mobs; i += 100) {
        num(base + i);
        t += "  5 9 0 0 0  120 80  6 22  * a city guard\n";
    }
    t += "0\n\n#SPECIALS\n";
    for (int i = 0; i < n.mobs; i += 10) {
        t += "M ";
        num(base + i);
        t += " spec_guard  * a city guard\n";
    }
    t += "S\n\n#$\n";
    return t;
}

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point start) {
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

// Reads the file and counts its whitespace-separated words.
long token_scan(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    std::string data;
    // Sized once, as the area reader does.
    struct stat st {};
    if (::fstat(::fileno(f), &st) == 0 && st.st_size > 0) data.reserve(size_t(st.st_size));
    char buf[1 << 16];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, got);
    std::fclose(f);
    long words = 0;
    bool in_word = false;
    for (unsigned char c : data) {
        bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
        if (!space && !in_word) ++words;
        in_word = !space;
    }
    return words;
}

struct timing {
    double scan = 0, load = 0, save = 0, text = 0;
    long words = 0;
    size_t bytes = 0;
};

timing measure(const std::string& path, area_class& area, int runs) {
    timing best{1e9, 1e9, 1e9, 1e9, 0, 0};
    for (int run = 0; run < runs; ++run) {
        auto t0 = clock_type::now();
        best.words = token_scan(path);
        best.scan = std::min(best.scan, seconds_since(t0));

        area.clear_area();
        t0 = clock_type::now();
        text_input in;
        if (!in.open(path)) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            std::exit(1);
        }
        read_result r = read_area_contents(area, in);
        best.load = std::min(best.load, seconds_since(t0));
        if (!r.ok) {
            std::fprintf(stderr, "%s: %s, line %ld\n", path.c_str(), r.message.c_str(), r.line);
            std::exit(1);
        }
        area.file_name = path;

        t0 = clock_type::now();
        if (!area.write_area_file(path)) {
            std::fprintf(stderr, "cannot save %s\n", path.c_str());
            std::exit(1);
        }
        best.save = std::min(best.save, seconds_since(t0));

        // The part of the save that builds the text, as the save does (in
        // pieces, with the spell list read), the pieces going nowhere.
        t0 = clock_type::now();
        size_t built = 0;
        write_area_text(area, load_spell_table(), [&](const std::string& piece) {
            built += piece.size();
            return true;
        });
        best.text = std::min(best.text, seconds_since(t0));
    }
    struct stat st {};
    ::stat(path.c_str(), &st);
    best.bytes = static_cast<size_t>(st.st_size);
    return best;
}

bool write_text(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir;
    if (argc > 1) {
        dir = argv[1];
    } else {
        char tmpl[] = "/tmp/qm_bench_XXXXXX";
        if (!::mkdtemp(tmpl)) return 1;
        dir = tmpl;
    }
    if (::chdir(dir.c_str()) != 0) {
        std::perror(dir.c_str());
        return 1;
    }
#ifdef QM_DATA_DIR
    // The spell list the writer and reader look spell slots up in.
    {
        std::FILE* in = std::fopen(QM_DATA_DIR "/SPELLS.LST", "rb");
        std::FILE* out = in ? std::fopen("SPELLS.LST", "wb") : nullptr;
        char buf[4096];
        size_t got;
        while (in && out && (got = std::fread(buf, 1, sizeof buf, in)) > 0) std::fwrite(buf, 1, got, out);
        if (in) std::fclose(in);
        if (out) std::fclose(out);
    }
#endif
    const sizes large{30000, 30000, 30000, 100000};
    const sizes small{3000, 3000, 3000, 10000};
    if (!write_text("small.are", generate_area(small)) || !write_text("large.are", generate_area(large))) {
        std::perror("writing the generated areas");
        return 1;
    }

    area_class area;
    timing s = measure("small.are", area, 7);
    timing l = measure("large.are", area, 5);

    std::printf("directory: %s (best of 7 runs small, 5 runs large)\n", dir.c_str());
    std::printf("%-6s %10s %9s %10s %10s %10s %10s %10s %10s\n", "size", "bytes", "words", "scan ms",
                "load ms", "save ms", "(text ms)", "load/scan", "save/scan");
    for (auto [name, t] : {std::pair{"small", s}, std::pair{"large", l}})
        std::printf("%-6s %10zu %9ld %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f\n", name, t.bytes, t.words,
                    t.scan * 1e3, t.load * 1e3, t.save * 1e3, t.text * 1e3, t.load / t.scan,
                    t.save / t.scan);
    std::printf("(text ms: building the text of a save, part of save ms; the rest is writing,\n"
                " syncing and renaming the file)\n");
    std::printf("10x records: load %.2fx the time, save %.2fx the time (target: at most 12x)\n",
                l.load / s.load, l.save / s.save);
    std::printf("targets: load/scan <= 4, save/scan <= 4\n");
    return 0;
}
