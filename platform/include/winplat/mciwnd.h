/* The media window (the "MCIWndClass" window class): a window that opens a media file on an MCI
 * device, shows a video's pictures (the picture area takes the video's own size unless
 * MCIWNDF_NOAUTOSIZEWINDOW) above a play bar (a play/stop button and the position track; none with
 * MCIWNDF_NOPLAYBAR), takes the device's commands as window messages, answers questions about the
 * device, and tells its parent of changes when asked to by its MCIWNDF_NOTIFY* styles. The
 * MCIWNDF_ flags live in the low word of the window style. Errors are never shown in a dialog
 * (as with MCIWNDF_NOERRORDLG): a parent that wants them takes MCIWNDF_NOTIFYERROR. The window has
 * no menu of its own; MCIWNDF_NOMENU is accepted and changes nothing. */
#ifndef WINPLAT_MCIWND_H
#define WINPLAT_MCIWND_H

#include "winplat/mci.h"
#include "winplat/user.h"

#define MCIWND_WINDOW_CLASS "MCIWndClass"

#define MCIWNDF_NOAUTOSIZEWINDOW 0x0001
#define MCIWNDF_NOPLAYBAR 0x0002
#define MCIWNDF_NOAUTOSIZEMOVIE 0x0004
#define MCIWNDF_NOMENU 0x0008
#define MCIWNDF_SHOWNAME 0x0010
#define MCIWNDF_SHOWPOS 0x0020
#define MCIWNDF_SHOWMODE 0x0040
#define MCIWNDF_SHOWALL 0x0070
#define MCIWNDF_NOTIFYANSI 0x0080
#define MCIWNDF_NOTIFYMODE 0x0100
#define MCIWNDF_NOTIFYPOS 0x0200
#define MCIWNDF_NOTIFYSIZE 0x0400
#define MCIWNDF_NOTIFYMEDIA 0x0880
#define MCIWNDF_NOTIFYERROR 0x1000
#define MCIWNDF_NOTIFYALL 0x1F00
#define MCIWNDF_RECORD 0x2000
#define MCIWNDF_NOERRORDLG 0x4000
#define MCIWNDF_NOOPEN 0x8000

/* Positions of MCI_SEEK sent to the window (lParam). */
#define MCIWND_START (-1)
#define MCIWND_END (-2)

/* Besides these, the window takes MCI_PLAY, MCI_STOP, MCI_PAUSE, MCI_RESUME, MCI_CLOSE and
 * MCI_SEEK (lParam the position, or MCIWND_START/MCIWND_END) as messages: 0 or the MCI error. */
/* The window's picture and bar painted on the device in wParam (as a page printed with its media
   wants them); the message as the window manager numbers it. */
#ifndef WM_PRINTCLIENT
#define WM_PRINTCLIENT 0x0318
#define PRF_CLIENT 0x00000004
#endif
#define MCIWNDM_GETDEVICEID (WM_USER + 100)    /* the device id, 0 when none is open */
#define MCIWNDM_GETPOSITIONA (WM_USER + 102)   /* the position (wParam/lParam: an optional text buffer) */
#define MCIWNDM_GETSTART (WM_USER + 103)
#define MCIWNDM_GETLENGTH (WM_USER + 104)
#define MCIWNDM_GETEND (WM_USER + 105)
#define MCIWNDM_GETMODEA (WM_USER + 106)       /* the MCI_MODE_*; wParam length, lParam buffer for its name */
#define MCIWNDM_SETREPEAT (WM_USER + 114)      /* lParam TRUE: a play to the end starts over */
#define MCIWNDM_GETREPEAT (WM_USER + 115)
#define MCIWNDM_PLAYFROM (WM_USER + 122)       /* lParam the position */
#define MCIWNDM_PLAYTO (WM_USER + 123)         /* lParam the position */
#define MCIWNDM_GETFILENAMEA (WM_USER + 124)   /* wParam length, lParam buffer */
#define MCIWNDM_GETERRORA (WM_USER + 128)      /* the last error; wParam length, lParam buffer for its text */
#define MCIWNDM_CHANGESTYLES (WM_USER + 135)   /* wParam the MCIWNDF_ bits to change, lParam their new values */
#define MCIWNDM_GETSTYLES (WM_USER + 136)
#define MCIWNDM_CAN_PLAY (WM_USER + 144)
#define MCIWNDM_CAN_WINDOW (WM_USER + 145)
#define MCIWNDM_CAN_RECORD (WM_USER + 146)
#define MCIWNDM_CAN_SAVE (WM_USER + 147)
#define MCIWNDM_CAN_EJECT (WM_USER + 148)
#define MCIWNDM_OPENA (WM_USER + 153)          /* lParam the file: 0 or the MCI error */
#define MCIWNDM_GETPOSITION MCIWNDM_GETPOSITIONA
#define MCIWNDM_GETMODE MCIWNDM_GETMODEA
#define MCIWNDM_GETFILENAME MCIWNDM_GETFILENAMEA
#define MCIWNDM_GETERROR MCIWNDM_GETERRORA
#define MCIWNDM_OPEN MCIWNDM_OPENA

/* Sent to the parent (wParam the media window). */
#define MCIWNDM_NOTIFYMODE (WM_USER + 200)   /* lParam the new mode */
#define MCIWNDM_NOTIFYPOS (WM_USER + 201)    /* lParam the new position */
#define MCIWNDM_NOTIFYSIZE (WM_USER + 202)   /* the window changed its own size */
#define MCIWNDM_NOTIFYMEDIA (WM_USER + 203)  /* lParam the file opened, "" after a close */
#define MCIWNDM_NOTIFYERROR (WM_USER + 205)  /* lParam the MCI error */

WINPLAT_BEGIN_C

/* A media window: a child of 'parent' or, without WS_CHILD, a top-level window. Style 0 means
 * WS_CHILD | WS_BORDER | WS_VISIBLE with a parent, WS_OVERLAPPED | WS_VISIBLE without. With 'file'
 * the file is opened at once; a file that does not open leaves the window without a device
 * (MCIWNDM_GETDEVICEID answers 0). Null only when the window cannot be made. */
WINPLAT_API HWND MCIWndCreateA(HWND parent, HINSTANCE instance, DWORD style, LPCSTR file);

WINPLAT_END_C

#endif
