#pragma once
// The host's command-line print.

// Formats as printf does and shows the text on the command line. Returns the number of
// characters printed.
int acutPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
