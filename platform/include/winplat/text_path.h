/* Paths of text: what text output draws between BeginPath and EndPath goes into the DC's path
 * instead of onto the device, and FillPath fills the outlines of its characters with the DC's
 * brush. A printer that keeps text as text (the "PDF" printer) takes a filled path as shapes: a
 * reader of the page neither finds nor copies it. Only text goes into a path: lines, fills and
 * pictures drawn inside the bracket draw as they do outside it. */
#ifndef WINPLAT_TEXT_PATH_H
#define WINPLAT_TEXT_PATH_H

#include "winplat/types.h"

/* Starts a new path, discarding one not yet filled. */
WINPLAT_API BOOL BeginPath(HDC dc);
/* Ends the bracket; FALSE without one open. */
WINPLAT_API BOOL EndPath(HDC dc);
/* Discards the path, open or ended. */
WINPLAT_API BOOL AbortPath(HDC dc);
/* Fills the ended path with the DC's solid brush through the DC's clip, then discards it; FALSE
 * without an ended path or with a brush other than a solid one. */
WINPLAT_API BOOL FillPath(HDC dc);

#endif
