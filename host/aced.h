#pragma once
// User input on the command line. Each function returns an ads result code (adscodes.h):
// RTNORM for a point or entity, RTKWORD for a keyword (acedGetInput then gives it), RTNONE for
// an empty input where one is allowed, RTCAN for a cancel, RTERROR when the input failed.

#include "host/acdb_ids.h"
#include "host/acutprintf.h"
#include "host/adscodes.h"

// Sets the control bits (RSG_*) and the keywords of the next input request only. Keywords are
// separated by spaces; the capital letters of a keyword are its abbreviation ("eXit": X or exit).
int acedInitGet(int controlBits, const char* keywordList);
// Asks for a point. With a base point (may be nullptr) the host draws a rubber-band line from
// it and accepts points relative to it.
int acedGetPoint(const ads_point basePoint, const char* prompt, ads_point result);
// Copies the keyword of the last RTKWORD result (at most 511 characters and a NUL).
int acedGetInput(char* keyword);
// Asks the user to select one entity; gives its name and the point picked.
int acedEntSel(const char* prompt, ads_name entity, ads_point pickedPoint);
