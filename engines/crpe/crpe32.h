#pragma once
/* The print engine "crpe32.dll" (libcrpe32.so): seven C calls that open a template, point its
 * tables at local work tables, set its formulas and show the report in a preview window.
 *
 * Texts (paths, formula names and texts, window titles) are zero-terminated bytes: UTF-8 when
 * they are valid UTF-8, the program's code page Windows-1252 otherwise. A job number is 16 bits;
 * 0 means failure, and every call given job 0 or an unknown job fails (returns 0) and does
 * nothing else. No call lets an error escape: a failing call returns 0. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Where a table of the template lies: StructSize is always 258 (PE_SIZEOF_TABLE_LOCATION), then
 * the full path of the table file, zero-terminated, in 256 bytes. "\" and "/" both separate. */
#define PE_SIZEOF_TABLE_LOCATION 258
#pragma pack(push, 2)
typedef struct PETableLocation {
    uint16_t StructSize;
    char Location[256];
} PETableLocation;
#pragma pack(pop)

/* "The engine decides" for a window's left, top, width or height. */
#define PE_CW_USEDEFAULT ((int32_t)0x80000000)

/* Opens the engine: 1 when it can show windows (an application with widgets runs), else 0. */
typedef int32_t (*PEOpenEngineFn)(void);
/* Opens a template file ("...\report\TEXT.rpt"): the job number, or 0 when the file is missing,
 * unreadable or not a template of this engine. */
typedef int16_t (*PEOpenPrintJobFn)(const char* templatePath);
/* Points table 0 or 1 of the job's template at a table file: 1 when the record is well formed
 * (size 258, a terminated non-empty path) and the template has that table. The file itself is
 * read when the job starts. */
typedef int32_t (*PESetNthTableLocationFn)(int16_t job, int16_t table, const PETableLocation* location);
/* Sets a formula of the template; a string formula is written between apostrophes
 * ("'Senza titolo '"). 1 when the template has a formula of that name. */
typedef int32_t (*PESetFormulaFn)(int16_t job, const char* formulaName, const char* formulaText);
/* The report goes to a preview window with that title, place and size (PE_CW_USEDEFAULT: the
 * engine decides), child of the parent window (its native id; 0: none) when given. The style is
 * not used. */
typedef int32_t (*PEOutputToWindowFn)(int16_t job, const char* title, int32_t left, int32_t top,
                                      int32_t width, int32_t height, uint32_t style, uintptr_t parentWindow);
/* Reads the tables and lays out the report, then shows it in the preview window (or prints it
 * on the default printer when no window was asked for). The tables are read whole before the
 * call returns, whatever the wait flag: the caller may change or delete them afterwards. A table
 * that cannot be read is reported in a message box; the call then returns 0. */
typedef int32_t (*PEStartPrintJobFn)(int16_t job, int32_t waitUntilDone);
/* Ends the job; a preview window it opened stays until the user closes it. */
typedef int32_t (*PEClosePrintJobFn)(int16_t job);

#ifdef __cplusplus
}
#endif
