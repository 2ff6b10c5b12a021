// Parser of the key-script notation.
#include "platform/key_script.h"

#include <cctype>
#include <cstring>

namespace {

struct named_key {
    const char* name;
    int first;   // the byte read first
    int second;  // the scan code read next, or -1 for a plain key
};

constexpr named_key named_keys[] = {
    {"Up", 0, 72},    {"Down", 0, 80},  {"Left", 0, 75}, {"Right", 0, 77},
    {"PgUp", 0, 73},  {"PgDn", 0, 81},  {"Home", 0, 71}, {"End", 0, 79},
    {"Ins", 0, 82},   {"Del", 0, 83},   {"F1", 0, 59},   {"F2", 0, 60},
    {"F3", 0, 61},    {"F4", 0, 62},    {"F5", 0, 63},   {"F6", 0, 64},
    {"F7", 0, 65},    {"F8", 0, 66},    {"F9", 0, 67},   {"F10", 0, 68},
    {"Enter", 13, -1}, {"Esc", 27, -1}, {"Bksp", 8, -1}, {"Tab", 9, -1},
    {"Space", 32, -1}, {"EOF", -1, -1}, {"Snap", key_snap, -1}, {"Idle", key_idle, -1},
};

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool is_blank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

bool parse_key_script(const std::string& script, std::vector<script_key>& out, std::string& error)
{
    std::vector<script_key> keys;
    size_t i = 0;
    const size_t n = script.size();
    while (i < n) {
        if (is_blank(script[i])) {
            ++i;
            continue;
        }
        const size_t start = i;
        if (script[i] == '"') {
            // Quoted text: every byte up to the closing quote.
            std::vector<int> bytes;
            ++i;
            bool closed = false;
            while (i < n) {
                const char c = script[i];
                if (c == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                if (c == '\\') {
                    if (i + 1 >= n)
                        break;
                    const char e = script[i + 1];
                    if (e == '"' || e == '\\') {
                        bytes.push_back(static_cast<unsigned char>(e));
                        i += 2;
                    } else if (e == 'x' && i + 3 < n && hex_value(script[i + 2]) >= 0 &&
                               hex_value(script[i + 3]) >= 0) {
                        bytes.push_back(hex_value(script[i + 2]) * 16 + hex_value(script[i + 3]));
                        i += 4;
                    } else {
                        error = "bad escape \\" + std::string(1, e) + " in quoted text at offset " +
                                std::to_string(i);
                        return false;
                    }
                    continue;
                }
                bytes.push_back(static_cast<unsigned char>(c));
                ++i;
            }
            if (!closed) {
                error = "quoted text opened at offset " + std::to_string(start) + " is not closed";
                return false;
            }
            if (i < n && !is_blank(script[i])) {
                error = "blank expected after the quoted text closed at offset " +
                        std::to_string(i - 1);
                return false;
            }
            const std::string token = script.substr(start, i - start);
            for (size_t b = 0; b < bytes.size(); ++b)
                keys.push_back({bytes[b], b == 0 ? token : std::string()});
            continue;
        }
        while (i < n && !is_blank(script[i]))
            ++i;
        const std::string word = script.substr(start, i - start);
        bool found = false;
        for (const auto& k : named_keys) {
            if (word == k.name) {
                keys.push_back({k.first, word});
                if (k.second >= 0)
                    keys.push_back({k.second, std::string()});
                found = true;
                break;
            }
        }
        if (found)
            continue;
        if (word.size() == 1) {
            keys.push_back({static_cast<unsigned char>(word[0]), word});
            continue;
        }
        error = "unknown token '" + word + "' at offset " + std::to_string(start);
        return false;
    }
    out.insert(out.end(), keys.begin(), keys.end());
    return true;
}
