#pragma once
// User input on the command line. Each function returns an ads result code (adscodes.h):
// RTNORM for a point, a number, a text or an entity, RTKWORD for a keyword (acedGetInput then
// gives it), RTNONE for an empty input where one is allowed, RTCAN for a cancel, RTERROR when the
// input failed.

#include <cstddef>

#include "host/acdb_ids.h"
#include "host/acutprintf.h"
#include "host/adscodes.h"

// Sets the control bits (RSG_*) and the keywords of the next input request only. Keywords are
// separated by spaces; the capital letters of a keyword are its abbreviation ("eXit": X or exit).
int acedInitGet(int controlBits, const char* keywordList);
// Asks for a point. With a base point (may be nullptr) the host draws a rubber-band line from
// it and accepts points relative to it.
int acedGetPoint(const ads_point basePoint, const char* prompt, ads_point result);
// Asks for a real number. acedInitGet's RSG_NONULL refuses Enter (else RTNONE, for the caller's
// default), RSG_NOZERO a zero, RSG_NONEG a negative value; its keywords are answered RTKWORD.
int acedGetReal(const char* prompt, ads_real* result);
// Asks for a text of at most bufsize - 1 characters (a longer one is refused and asked again),
// written to result with its NUL. With cronly 0 a blank ends the text; otherwise it may hold
// blanks and only Enter ends it. Enter gives the empty text. acedInitGet's keywords are not
// matched (the text is what was typed); a face that lists choices may offer them.
int acedGetString(int cronly, const char* prompt, char* result, std::size_t bufsize);
// Looks for a file of that name (a bare name, or a relative path) in the host's support folders:
// the folder of the working drawing, then the resource folders of the loaded modules. RTNORM
// with the path of the first one found in result (with its NUL), RTERROR when none holds it or
// the path does not fit in bufsize.
int acedFindFile(const char* fname, char* result, std::size_t bufsize);
// Copies the keyword of the last RTKWORD result (at most 511 characters and a NUL).
int acedGetInput(char* keyword);
// Asks the user to select one entity; gives its name and the point picked.
int acedEntSel(const char* prompt, ads_name entity, ads_point pickedPoint);
