#include "ui/fatal.h"

#include "platform/screen.h"
#include "ui/textwin.h"

void fatal_file_error(const std::string& message, long line, bool clear_screen) {
    con_set_color(7);
    con_cursor(true);
    if (clear_screen) {
        blank_screen();
        con_clear();
    }
    // The report goes to the restored terminal, not to the full screen.
    if (terminal_running()) terminal_stop();
    out_printf("%s\nLine #%li\n\n", message.c_str(), line);
    platform_exit(1);
}
