/*
 * Defines the single zero-initialised text_buffer, text_buffer_size (12000) characters long.
 */
#include "ui/shared.h"

char text_buffer[text_buffer_size];
