// The screen the forms show on, and the mouse.
#ifndef WINFORMS_SCREEN_H
#define WINFORMS_SCREEN_H

#include "winforms/types.h"
#include "winplat/user.h"

#ifndef WINFORMS_API
#define WINFORMS_API __attribute__((visibility("default")))
#endif

namespace winforms {

class Form;

class WINFORMS_API Screen {
public:
    static int Width();
    static int Height();
    static int PixelsPerInch();
    // A cursor other than Default shows everywhere instead of the controls' own.
    static Cursor GetCursor();
    static void SetCursor(Cursor cursor);
    // The form that is active, or null.
    static Form* ActiveForm();
};

class WINFORMS_API Mouse {
public:
    static POINT CursorPos();
    static void SetCursorPos(POINT point);
};

}  // namespace winforms

#endif
