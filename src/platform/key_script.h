// The key-script notation of the headless backend (see headless_start in
// screen.h), parsed into the bytes key_read returns. Private to
// src/platform/ and its tests.
#pragma once

#include <string>
#include <vector>

// The Snap token: no key, a record of the screen.
constexpr int key_snap = -2;
// The Idle token: no key, a pause that key_wait sees.
constexpr int key_idle = -3;

struct script_key {
    int key = 0;        // a byte 0..255, -1 for end of input, key_snap or key_idle
    std::string token;  // the token it came from, on the first byte of each token
};

// Appends the keys of `script` to `out`. On a malformed script returns false
// with a message naming the token and its position in `error`; `out` is then
// left unchanged.
bool parse_key_script(const std::string& script, std::vector<script_key>& out, std::string& error);
