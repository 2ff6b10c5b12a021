// Reads SVG files back with a real XML parser (python3's xml.etree): a
// file that is not well formed fails to parse; one that is gives its rooms.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

inline bool have_python3() { return std::system("command -v python3 >/dev/null 2>&1") == 0; }

// What the parser saw in one file.
struct svg_seen {
    bool parsed = false;
    std::string error;
    int rooms = 0;        // <g class="room"> elements
    int unique_ids = 0;   // distinct ids among them
    std::string levels;   // ids of the <g class="level"> elements, joined by ' '
    // Per room id: the text of its title line (<text class="name">), and
    // the class of its box.
    std::map<std::string, std::string> names;
    std::map<std::string, std::string> boxes;
    std::vector<std::string> stub_labels;   // texts of the stubs, in order
};

// Parses each file; the keys are the paths given.
inline std::map<std::string, svg_seen> parse_svgs(const std::vector<std::string>& files) {
    namespace fs = std::filesystem;
    const fs::path script = fs::temp_directory_path() / ("qm_svg_check_" + std::to_string(::getpid()) + ".py");
    std::ofstream(script) << R"PY(
import sys
import xml.etree.ElementTree as ET
NS = '{http://www.w3.org/2000/svg}'
def esc(s):
    return s.encode('unicode_escape').decode('ascii')
for path in sys.argv[1:]:
    try:
        root = ET.parse(path).getroot()
    except Exception as e:
        print('FILE', path)
        print('ERROR', esc(str(e)))
        continue
    print('FILE', path)
    print('OK')
    rooms = [g for g in root.iter(NS + 'g') if g.get('class') == 'room']
    print('ROOMS', len(rooms), len(set(g.get('id') for g in rooms)))
    print('LEVELS', ' '.join(g.get('id') for g in root.iter(NS + 'g') if g.get('class') == 'level'))
    for g in rooms:
        name = ''.join(t.text or '' for t in g.iter(NS + 'text') if t.get('class') == 'name')
        box = [r.get('class') for r in g.iter(NS + 'rect')][0]
        print('ROOM\t' + g.get('id') + '\t' + esc(box) + '\t' + esc(name))
    for g in root.iter(NS + 'g'):
        if (g.get('class') or '').startswith('stub'):
            print('STUB', esc(''.join(t.text or '' for t in g.iter(NS + 'text'))))
)PY";
    std::string cmd = "python3 " + script.string();
    for (const std::string& f : files) cmd += " '" + f + "'";
    std::map<std::string, svg_seen> out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return out;
    std::string text;
    char buf[65536];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) text.append(buf, n);
    ::pclose(p);
    fs::remove(script);
    // Back from python's escapes to the UTF-8 bytes.
    auto unescape = [](const std::string& s) {
        std::string r;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] != '\\' || i + 1 >= s.size()) {
                r += s[i];
                continue;
            }
            const char k = s[++i];
            unsigned long c = 0;
            int digits = k == 'x' ? 2 : k == 'u' ? 4 : k == 'U' ? 8 : 0;
            if (!digits) {
                r += k == 'n' ? '\n' : k == 't' ? '\t' : k;
                continue;
            }
            c = std::stoul(s.substr(i + 1, digits), nullptr, 16);
            i += digits;
            if (c < 0x80) {
                r += static_cast<char>(c);
            } else if (c < 0x800) {
                r += static_cast<char>(0xC0 | (c >> 6));
                r += static_cast<char>(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                r += static_cast<char>(0xE0 | (c >> 12));
                r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                r += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                r += static_cast<char>(0xF0 | (c >> 18));
                r += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
                r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                r += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return r;
    };
    std::istringstream in(text);
    std::string line;
    svg_seen* cur = nullptr;
    while (std::getline(in, line)) {
        const std::string word = line.substr(0, line.find_first_of(" \t"));
        const std::string rest = line.size() > word.size() ? line.substr(word.size() + 1) : "";
        if (word == "FILE") {
            cur = &out[rest];
        } else if (!cur) {
            continue;
        } else if (word == "OK") {
            cur->parsed = true;
        } else if (word == "ERROR") {
            cur->error = unescape(rest);
        } else if (word == "ROOMS") {
            std::istringstream(rest) >> cur->rooms >> cur->unique_ids;
        } else if (word == "LEVELS") {
            cur->levels = rest;
        } else if (line.rfind("ROOM\t", 0) == 0) {
            // Tab-separated: the texts hold no tab, python escaped them.
            const size_t a = line.find('\t'), b = line.find('\t', a + 1), c = line.find('\t', b + 1);
            const std::string id = line.substr(a + 1, b - a - 1);
            cur->boxes[id] = line.substr(b + 1, c - b - 1);
            cur->names[id] = unescape(line.substr(c + 1));
        } else if (word == "STUB") {
            cur->stub_labels.push_back(unescape(rest));
        }
    }
    return out;
}
