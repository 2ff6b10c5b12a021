// Loading an area file's content into the model.
#include "area/writer.h"

read_result read_area_contents(area_class& area, text_input& in) {
    line_number = 1;
    read_result result = read_area_file(area, in);
    area.line_ends = in.first_line_end_is_crlf() ? line_end_style::crlf : line_end_style::lf;
    if (!result.ok) return result;
    area.number = area.settle_loaded_lists();
    if (area.number == -1) area.number = 0;
    return result;
}
