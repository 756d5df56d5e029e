#pragma once
/* The report library "CM32L6.DLL" (libCM32L6.so): list reports from definition files (".lst"),
 * fed row by row by the program, printed to a printer, a PDF file or a preview window.
 *
 * Every call but LlJobOpen and LlSetDlgboxMode takes the job first; an unknown job gives
 * LL_ERR_BAD_JOB. Texts are zero-terminated bytes: UTF-8 when they are valid UTF-8, the
 * program's code page Windows-1252 otherwise. Window handles are native window ids (0: none).
 * No call lets an error escape: a failing call returns a negative value. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Results. */
#define LL_OK 0
#define LL_ERR_BAD_JOB (-1)            /* no such job */
#define LL_ERR_BAD_OBJECT (-3)         /* an argument is missing or out of range */
#define LL_ERR_PRINTING_JOB (-5)       /* the call needs a running print */
#define LL_ERR_BAD_DEFINITION (-23)    /* the definition cannot be read, or names what is not defined */
#define LL_ERR_FILE_NOT_FOUND (-22)    /* the definition file does not exist */
#define LL_ERR_USER_ABORTED (-99)      /* the user cancelled (options dialog, progress box) */
#define LL_ERR_OUTPUT (-100)           /* the printer or file cannot be written */
#define LL_WRN_REPEAT_DATA (-998)      /* the row (or the table end) did not fit: new page, repeat it */

/* Type codes of variables and fields; the content is always text. */
#define LL_TEXT 0x10000000             /* the text unchanged */
#define LL_NUMBER 0x08000000           /* "1234,5" (decimal comma; "." groups thousands) or "1234.5" */
#define LL_BOOLEAN 0x02000000          /* "True"/"False", "1"/"0", "Si"/"No" and the like */
#define LL_DATE 0x04000002             /* serial day counted from 30/12/1899 (day 0); empty: no date */

/* Project types, print options, box types, options. */
#define LL_PROJECT_LIST 2
#define LL_PRINT_NORMAL 0              /* the options dialog proposes the default printer */
#define LL_PRINT_PREVIEW 512           /* the options dialog proposes the preview */
#define LL_BOXTYPE_NONE 0
#define LL_BOXTYPE_PROGRESS 2          /* "Stampa in corso..." with its text, percent and "Annulla" */
#define LL_OPTION_MULTIPLE_TABLELINES 20  /* 1: every line block of the list whose condition holds
                                             prints for a row; 0: the first block only */
#define LL_PRNOPT_COPIES 0             /* LlPrintSetOption: copies proposed by the options dialog */
#define LL_COPIES_DEFAULT (-32768)     /* ... the dialog's own default (1) */
#define CMBTLANG_DEFAULT (-1)

/* Opens a job (language: CMBTLANG_DEFAULT or any value, the library speaks Italian): its handle
 * (1 or more), or LL_ERR_BAD_OBJECT when no more jobs can be opened. */
typedef int32_t (*LlJobOpenFn)(int32_t language);
/* Closes the job: its print ends without output, its preview files are left for
 * LlPreviewDeleteFilesA. */
typedef void (*LlJobCloseFn)(int32_t job);
/* The style of the library's dialogs; kept, the look is the desktop's. */
typedef void (*LlSetDlgboxModeFn)(uint32_t mode);
/* Sets a job option (LL_OPTION_MULTIPLE_TABLELINES); LL_OK, LL_ERR_BAD_OBJECT for others. */
typedef int32_t (*LlSetOptionFn)(int32_t job, int32_t option, intptr_t value);

/* Start the lists of variables or fields again: every name defined before is forgotten. */
typedef int32_t (*LlDefineVariableStartFn)(int32_t job);
typedef int32_t (*LlDefineFieldStartFn)(int32_t job);
/* Defines (or redefines) a variable or field: name (case-insensitive), content text and type
 * code; the last argument is not used. A defined name stays defined until the next ...Start. */
typedef int32_t (*LlDefineVariableExtAFn)(int32_t job, const char* name, const char* contents, int32_t type,
                                          const void* reserved);
typedef int32_t (*LlDefineFieldExtAFn)(int32_t job, const char* name, const char* contents, int32_t type,
                                       const void* reserved);

/* Starts a print of the definition file (project type LL_PROJECT_LIST; a print of the job
 * still running is dropped): LL_OK;
 * LL_ERR_FILE_NOT_FOUND when the file does not exist; LL_ERR_BAD_DEFINITION when it is not a
 * list definition this library reads, or an expression in it is wrong or names a variable or
 * field not defined now. printOptions: LL_PRINT_PREVIEW or LL_PRINT_NORMAL. boxType
 * LL_BOXTYPE_PROGRESS shows the progress box titled title while pages are printed. */
typedef int32_t (*LlPrintWithBoxStartAFn)(int32_t job, uint32_t projectType, const char* file, int32_t printOptions,
                                          int32_t boxType, uintptr_t window, const char* title);
/* Print options before the options dialog (LL_PRNOPT_COPIES); LL_OK. */
typedef int32_t (*LlPrintSetOptionFn)(int32_t job, int32_t option, intptr_t value);
/* The options dialog, titled text: destination (preview, a printer, a PDF file), copies, pages,
 * orientation. LL_OK to go on; LL_ERR_USER_ABORTED when cancelled (nothing will be printed);
 * LL_ERR_PRINTING_JOB when no print was started. */
typedef int32_t (*LlPrintOptionsDialogAFn)(int32_t job, uintptr_t window, const char* text);
/* Prints the page's objects with the variables as defined now: the first call starts page 1;
 * a later call, once the page holds rows or a row did not fit, ends that page and starts the
 * next. LL_OK, or an error (LL_ERR_OUTPUT, LL_ERR_USER_ABORTED). */
typedef int32_t (*LlPrintFn)(int32_t job);
/* Prints one row of the list from the fields as defined now: every line block whose condition
 * holds. LL_WRN_REPEAT_DATA when it does not fit in the rest of the page (nothing printed: call
 * LlPrint and repeat); a row taller than an empty page is printed cut. */
typedef int32_t (*LlPrintFieldsFn)(int32_t job);
/* Ends the list: its footer lines when the definition has them; LL_WRN_REPEAT_DATA when they do
 * not fit in the rest of the page: call it again, it starts the next page itself. */
typedef int32_t (*LlPrintFieldsEndFn)(int32_t job);
/* The progress box's text and percent (0 to 100). */
typedef int32_t (*LlPrintSetBoxTextAFn)(int32_t job, const char* text, int32_t percent);
/* Ends the print: the last page goes out, the file or printer is closed. LL_OK or an error. */
typedef int32_t (*LlPrintEndFn)(int32_t job, int32_t pages);

/* Shows the preview of the last print of that definition file, modal, in a window with page
 * navigation, zoom, printing and saving as PDF; returns when the user closes it. path: the
 * preview files' folder; empty: the definition's folder. LL_OK; LL_ERR_FILE_NOT_FOUND when there
 * is no preview (the print went to a printer or a PDF file, or was cancelled). */
typedef int32_t (*LlPreviewDisplayAFn)(int32_t job, const char* file, const char* path, uintptr_t window);
/* Deletes the preview files of that definition (its name with ".ll", in path or, when path is
 * empty, in the definition's folder). LL_OK. */
typedef int32_t (*LlPreviewDeleteFilesAFn)(int32_t job, const char* file, const char* path);
/* The designer ("Design Lists") on the definition file (a name without extension that does not
 * exist is the ".lst" file of that name), modal; the variables and fields
 * defined now are offered to its expressions and give its preview's sample values. LL_OK once
 * saved; LL_ERR_USER_ABORTED when closed without saving; LL_ERR_FILE_NOT_FOUND,
 * LL_ERR_BAD_DEFINITION when the file is missing or not a list definition. */
typedef int32_t (*LlDefineLayoutAFn)(int32_t job, uintptr_t window, const char* title, uint32_t projectType,
                                     const char* file);

#ifdef __cplusplus
}
#endif
