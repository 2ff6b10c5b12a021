#include "ui/input.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/keys.h"
#include "platform/screen.h"
#include "ui/palette.h"
#include "ui/textwin.h"
#include "ui/undo_keys.h"

namespace {

constexpr int typed_color = form_value_color;

bool is_white(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Writes one typed byte at the cursor as its glyph. The console treats
// "\n", "\r" and "\b" as movements, but the field shows every byte it holds,
// so those three are painted as cells over a written blank.
void put_typed(unsigned char ch)
{
    if (ch != '\n' && ch != '\r' && ch != '\b') {
        con_put_char(ch);
        return;
    }
    const int x = con_x();
    const int y = con_y();
    con_put_char(' ');
    const screen_cell cell{ch, static_cast<unsigned char>(con_color())};
    con_put_rect(x, y, x, y, &cell);
}

// Rewrites the field from (x, y): the whole text and one blank, which wipes
// the cell a removal freed; then the cursor goes back to column `cursor`.
void rewrite_field(const std::string& t, int x, int y, int cursor)
{
    con_goto(x, y);
    for (char c : t)
        put_typed(static_cast<unsigned char>(c));
    con_put_char(' ');
    con_goto(cursor, y);
}

// The editing keys that the number and text fields share: Left, Right and
// Delete (extended keys, whose code byte is read here) and Backspace, acting
// on the text `t` with the cursor at index `i` of a field that starts at
// (x, y).
enum class shared_key { handled, ended, other };
shared_key apply_shared_key(int k, std::string& t, int& i, int x, int y)
{
    if (k == 0) {
        const int e = key_read();
        if (e < 0)
            return shared_key::ended;
        if (e == key_code_left && i > 0) {
            --i;
            con_goto(x + i, y);
        } else if (e == key_code_right && i < static_cast<int>(t.size())) {
            ++i;
            con_goto(x + i, y);
        } else if (e == key_code_delete && i < static_cast<int>(t.size())) {
            t.erase(i, 1);
            rewrite_field(t, x, y, x + i);
        }
        return shared_key::handled;
    }
    if (k == key_backspace) {
        if (i > 0) {
            --i;
            t.erase(i, 1);
            rewrite_field(t, x, y, x + i);
        }
        return shared_key::handled;
    }
    return shared_key::other;
}

// Value of the field's text: "" and "-" give 0; the result is held to the
// 16-bit range the fields return. At most eight characters reach here, so
// the sum cannot overflow.
int field_value(const std::string& t)
{
    long long v = 0;
    bool negative = false;
    for (char c : t) {
        if (c == '-')
            negative = true;
        else
            v = v * 10 + (c - '0');
    }
    if (negative)
        v = -v;
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<short>::min(),
                                                  std::numeric_limits<short>::max()));
}

int number_field(int x, int y, int old, int digits, bool is_signed)
{
    digits = std::clamp(digits, 1, is_signed ? 7 : 5);
    const int limit = is_signed ? digits + 1 : digits;

    con_set_color(typed_color);
    con_goto(x, y);
    con_cursor(true);
    show_field("  ", x, y, x + digits + (is_signed ? 2 : 1), typed_color);

    // The first key either leaves at once with the old value or starts the
    // new number; anything else is passed over.
    std::string t;
    for (;;) {
        const int k = key_read();
        if (k < 0 || k == key_enter || k == key_esc) {
            con_cursor(false);
            return old;
        }
        if (k == 0) {
            if (key_read() < 0) {
                con_cursor(false);
                return old;
            }
            continue;
        }
        if ((k >= '0' && k <= '9') || (is_signed && k == '-')) {
            con_put_char(k);
            t.push_back(static_cast<char>(k));
            break;
        }
    }

    int i = 1;
    for (;;) {
        const int k = key_read();
        if (k < 0 || k == key_enter || k == key_esc)
            break;
        const shared_key done = apply_shared_key(k, t, i, x, y);
        if (done == shared_key::ended)
            break;
        if (done == shared_key::handled)
            continue;
        if (k >= '0' && k <= '9') {
            // A leading 0 is the whole number until it is removed.
            if ((!t.empty() && t[0] == '0') || i >= limit)
                continue;
            con_put_char(k);
            if (i < static_cast<int>(t.size()))
                t[i] = static_cast<char>(k);
            else
                t.push_back(static_cast<char>(k));
            ++i;
        } else if (k == '-' && is_signed && i == 0 && (t.empty() || t[0] != '-')) {
            con_put_char(k);
            if (t.empty())
                t.push_back('-');
            else
                t[0] = '-';
            i = 1;
        }
    }
    con_cursor(false);
    return field_value(t);
}

void append_item(std::string& line, bool first, int number, const char* text)
{
    if (!first)
        line += '\n';
    line += '#';
    line += std::to_string(number);
    line += ": ";
    // Only the first line of the text: a name of several lines (a loaded
    // file may hold one) would take more than one line of the list and
    // shift every later entry against its record.
    if (text)
        line.append(text, std::strcspn(text, "\r\n"));
}

} // namespace

opt_string input_string(int x, int y, opt_string old, int max_len)
{
    std::string t = old ? std::move(*old) : std::string();
    old.reset();
    const std::size_t cap = static_cast<std::size_t>(std::max(0, max_len));
    int i = 0;

    con_goto(x, y);
    con_set_color(typed_color);
    put_typed(t.empty() ? ' ' : static_cast<unsigned char>(t[0]));
    con_goto(x, y);
    con_cursor(true);

    for (;;) {
        const int k = key_read();
        if (k < 0 || k == key_enter || k == key_esc)
            break;
        const shared_key done = apply_shared_key(k, t, i, x, y);
        if (done == shared_key::ended)
            break;
        if (done == shared_key::handled)
            continue;
        if (k == '~') {
            // "~" ends a string in an area file: it can never be typed.
        } else if (k == key_ctrl_z || k == key_ctrl_y) {
            // The undo keys act on the area once the field is left, and
            // are never a part of its text.
        } else if (t.size() < cap) {
            t.insert(t.begin() + i, static_cast<char>(k));
            ++i;
            rewrite_field(t, x, y, x + i);
        }
    }
    con_cursor(false);

    while (t.size() > 1 && is_white(t.back()))
        t.pop_back();
    return t;
}

int input_number(int x, int y, int old, int digits)
{
    return number_field(x, y, old, digits, false);
}

int input_signed(int x, int y, int old, int digits)
{
    return number_field(x, y, old, digits, true);
}

void add_list_item(std::string& list, int number, const char* text)
{
    append_item(list, list.empty(), number, text);
}
