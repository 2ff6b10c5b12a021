// The facts of the area file format in one place: the block names, the
// reset letters, the item types whose values hold spells, the limits and
// the messages of the reader.
#pragma once

#include <string_view>

// ---- blocks: "#NAME" ----
inline constexpr std::string_view block_area = "AREA";
inline constexpr std::string_view block_recall = "RECALL";
inline constexpr std::string_view block_helps = "HELPS";
inline constexpr std::string_view block_mobiles = "MOBILES";
inline constexpr std::string_view block_objects = "OBJECTS";
inline constexpr std::string_view block_rooms = "ROOMS";
inline constexpr std::string_view block_resets = "RESETS";
inline constexpr std::string_view block_shops = "SHOPS";
inline constexpr std::string_view block_specials = "SPECIALS";
inline constexpr std::string_view block_games = "GAMES";
inline constexpr std::string_view block_end = "$";

// ---- resets ----
//   letter  arg1          arg2            arg3
//   'M'     mobile vnum   count (limit)   room vnum
//   'E'     object vnum   count           wear location code
//   'G'     object vnum   count           -1 when read
//   'O'     object vnum   count           room vnum
//   'P'     object vnum   count           container object vnum
//   'D'     room vnum     direction 0-5   0 open, 1 closed, 2 locked
//   'R'     room vnum     kept as read    -1 when read
// and '*', a builder's comment line among them.
inline constexpr std::string_view reset_command_letters = "MEGOPDR";
inline constexpr char comment_letter = '*';

// The list a reset letter belongs to: 'M' for 'M', 'E' and 'G' (a mobile
// with what it wears and carries), the letter itself for 'O', 'P', 'D' and
// 'R', 0 for any other letter (comments).
constexpr char reset_list_letter(char letter) {
    switch (letter) {
    case 'M':
    case 'E':
    case 'G':
        return 'M';
    case 'O':
    case 'P':
    case 'D':
    case 'R':
        return letter;
    default:
        return 0;
    }
}

// ---- item types ----
inline constexpr int item_container = 15;
// True when value `slot` (0-3) of an object of `item_type` names a spell:
// types 2 (scroll), 10 (potion), 26 (pill): slots 1-3; types 3 (wand) and
// 4 (staff): slot 3. The file holds the spell's name there.
constexpr bool is_spell_slot(int item_type, int slot) {
    switch (item_type) {
    case 2:
    case 10:
    case 26:
        return slot >= 1 && slot <= 3;
    case 3:
    case 4:
        return slot == 3;
    default:
        return false;
    }
}

// ---- exits: the six directions, in file order ----
enum { dir_north = 0, dir_east = 1, dir_south = 2, dir_west = 3, dir_up = 4, dir_down = 5 };
inline constexpr int exit_count = 6;

// ---- values ----
// The recall value that means "the area has no #RECALL block". The file
// writes it as -105 or 65431 (its 16-bit pattern); both read as this.
inline constexpr int no_recall = 65431;
inline constexpr int no_recall_signed = -105;

// The line ends of a file: those of its first line end.
enum class line_end_style { crlf, lf };

// ---- limits ----
// Longest string or word the reader takes; longer ones are a fault.
inline constexpr int max_text_length = 11999;

// ---- the reader's messages ----
inline constexpr const char* msg_integer_expected = "Integer Expected";
inline constexpr const char* msg_flag_expected = "Flag Value Expected";
inline constexpr const char* msg_hash_block = "'#' Expected(Looking for Block)";
inline constexpr const char* msg_unknown_block = "Unknown Block Type";
inline constexpr const char* msg_eof_string = "End of File inside a String (missing '~')";
inline constexpr const char* msg_eof_word = "End of File inside a Word";
inline constexpr const char* msg_eof_line = "End of File inside a Line";
inline constexpr const char* msg_string_too_long = "String Longer than 11999 Characters";
inline constexpr const char* msg_word_too_long = "Word Longer than 11999 Characters";
inline constexpr const char* msg_read_error = "The File could not be Read to its End";
inline constexpr const char* msg_mob_vnum = "'#' Expected(Looking for Mob Vnum)";
inline constexpr const char* msg_mob_s = "'S' Expected in Mob";
inline constexpr const char* msg_obj_vnum = "'#' Expected(Looking for Object Vnum)";
inline constexpr const char* msg_obj_letter = "Unknown Obj Letter(Looking for 'E' or 'A')";
inline constexpr const char* msg_room_vnum = "'#' Expected(Looking for Room Vnum)";
inline constexpr const char* msg_door_range = "Door Number Out of Range";
inline constexpr const char* msg_room_letter = "Unknown Room Letter(Looking for 'D' or 'E')";
inline constexpr const char* msg_reset_type = "Unknown Reset Type";
inline constexpr const char* msg_spells_truncated = "Spell List spells.lst Ends without its Closing 'X'";
inline constexpr const char* msg_spells_bad_value = "Integer Expected in Spell List spells.lst";

// ---- the writer ----
// Text shown in a reset, shop, special or game comment when no record has
// the vnum the line refers to.
inline constexpr const char* unknown_name = "??????";
