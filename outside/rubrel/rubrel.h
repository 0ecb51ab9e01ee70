/* Rubrel: the suite's document library. RTF tables: vx_rtf_table, vx_rtf_row, vx_rtf_write,
 * vx_rtf_table_end.
 *
 * The calls write into the current RTF document, which rubrel::BeginRtfDocument opens and
 * rubrel::EndRtfDocument writes out as a complete file (Windows-1252, Arial 10 pt). Without an
 * open document they only log. Every call is appended to a call log that tests read and clear.
 * Texts are Windows-1252. */
#pragma once

#include "platform/base/types.h"

#ifdef __cplusplus
#include <string>
#include <vector>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Begins a table of n columns; widths holds n widths in cm. Every n written cells make a row. A
 * table still open is ended first. A table with n <= 0 writes nothing. */
VEX_EXPORT void vx_rtf_table(int n, double* widths);
/* Sets the flag of the row that the next cell goes into: 1 marks a header row, which is repeated
 * at the top of each page. */
VEX_EXPORT void vx_rtf_row(int flag);
/* One cell: its text is RTF and becomes a paragraph of its own. Outside a table, a paragraph of
 * the document. */
VEX_EXPORT void vx_rtf_write(const char* text);
/* Fills an unfinished row with empty cells and ends the table. */
VEX_EXPORT void vx_rtf_table_end(void);

#ifdef __cplusplus
}

namespace rubrel {

/* path in inside form. Opens a fresh document; one still open is dropped unwritten. */
VEX_EXPORT void BeginRtfDocument(LPCTSTR path);
/* Ends an open table, writes the document under a temporary name and renames it into place;
 * true when the file was written. The document is closed either way. */
VEX_EXPORT bool EndRtfDocument();

/* One line per call, as "vx_rtf_table(2, {8, 4.5})", "vx_rtf_row(1)", "vx_rtf_write(text)" and
 * "vx_rtf_table_end()". */
VEX_EXPORT std::vector<std::string> RtfCallLog();
VEX_EXPORT void ClearRtfCallLog();

}  // namespace rubrel
#endif
