// Parser of the key-script notation.
#include "platform/key_script.h"

#include <cctype>
#include <cstring>

#include "platform/keys.h"

namespace {

// A row yields one key or two: Up queues 0 and then 72, while Enter queues 13 alone because its
// second value is -1. EOF, Snap and Idle put negative values in the first field, outside 0..255,
// so a reader can tell them from a typed byte.
struct named_key {
    const char* name;
    int first;   // the byte read first
    int second;  // the scan code read next, or -1 for a plain key
};

// clang-format off
constexpr named_key named_keys[] = {
    {"Up", 0, key_code_up},          {"Down", 0, key_code_down},
    {"Left", 0, key_code_left},      {"Right", 0, key_code_right},
    {"PgUp", 0, key_code_page_up},   {"PgDn", 0, key_code_page_down},
    {"Home", 0, key_code_home},      {"End", 0, key_code_end},
    {"Ins", 0, key_code_insert},     {"Del", 0, key_code_delete},
    {"F1", 0, key_code_f1},          {"F2", 0, key_code_f1 + 1},
    {"F3", 0, key_code_f1 + 2},      {"F4", 0, key_code_f1 + 3},
    {"F5", 0, key_code_f1 + 4},      {"F6", 0, key_code_f1 + 5},
    {"F7", 0, key_code_f1 + 6},      {"F8", 0, key_code_f1 + 7},
    {"F9", 0, key_code_f1 + 8},      {"F10", 0, key_code_f10},
    {"Enter", key_enter, -1},        {"Esc", key_esc, -1},
    {"Bksp", key_backspace, -1},     {"Tab", key_tab, -1},
    {"Space", key_space, -1},        {"EOF", -1, -1},
    {"Snap", key_snap, -1},          {"Idle", key_idle, -1},
};
// clang-format on

int hex_value(char c)
{
    // The result is 0 to 15, or -1 for a character that is no hex digit, so the parser checks and
    // converts with the same call.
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
    // The cast keeps bytes above 127 from reaching std::isspace as negative numbers where char is
    // signed, which would be undefined behaviour.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

bool parse_key_script(const std::string& script, std::vector<script_key>& out, std::string& error)
{
    // Keys gather in this local list and reach `out` only after the whole script has parsed, so an
    // error in a late token can't leave the earlier ones queued.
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
                    // A backslash that is the last byte of the script ends the loop with `closed`
                    // still false, so it is reported as unclosed text.
                    if (i + 1 >= n)
                        break;
                    const char e = script[i + 1];
                    if (e == '"' || e == '\\') {
                        bytes.push_back(static_cast<unsigned char>(e));
                        i += 2;
                    } else if (e == 'x' && i + 3 < n && hex_value(script[i + 2]) >= 0 &&
                               hex_value(script[i + 3]) >= 0) {
                        // Both digits were checked by the condition above: \x1b gives 1 * 16 + 11
                        // = 27. With fewer than two hex digits after the x, the escape is rejected
                        // instead of being read as a shorter number.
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
            // `i` is now one past the closing quote, which is why the message reports i - 1. Text
            // such as "ab"c is refused rather than split into two tokens.
            if (i < n && !is_blank(script[i])) {
                error = "blank expected after the quoted text closed at offset " +
                        std::to_string(i - 1);
                return false;
            }
            // The token is the source text, quotes and escapes included, not the decoded bytes.
            const std::string token = script.substr(start, i - start);
            // The first byte alone carries the token, so "ab" queues a with the token and b with
            // an empty one. Empty quotes queue nothing, and their token is dropped.
            for (size_t b = 0; b < bytes.size(); ++b)
                keys.push_back({bytes[b], b == 0 ? token : std::string()});
            continue;
        }
        // A quote in the middle of a word does not open quoted text: a"b is read as one word and
        // then fails as unknown.
        while (i < n && !is_blank(script[i]))
            ++i;
        const std::string word = script.substr(start, i - start);
        bool found = false;
        for (const auto& k : named_keys) {
            // The match is exact and case-sensitive, so "up" is not a key name.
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
        // One character means one byte here: 5 queues 53, but a character of several UTF-8 bytes
        // is an unknown token unless it is quoted.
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
