#include "shell/splash_screen.h"

#include <algorithm>
#include <array>
#include <string>

#include "pixmill/pixmill.h"
#include "pixmill/pixmill_draw.h"
#include "pixmill/pixmill_frames.h"
#include "page/media/embedded_files.h"
#include "shell/chrome_window.h"
#include "store/records/companion_files.h"
#include "store/system/document_paths.h"
#include "winplat/draw.h"
#include "winplat/files.h"
#include "winplat/gdi.h"
#include "winplat/mciwnd.h"
#include "winplat/module.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: splash screen");
constexpr uint32_t kDelayUnitMs = 1000;
// The splash windows' colour: their class's, and what their paint fills them with first.
constexpr int kSplashColour = COLOR_WINDOW;
constexpr DWORD kVideoStyle = WS_POPUP | MCIWNDF_NOPLAYBAR | MCIWNDF_NOMENU | MCIWNDF_NOERRORDLG;

void EndSplash(SplashScreen& splash) {
    if (splash.timerWindow) KillTimer(splash.timerWindow, kSplashTimer);
    splash.running = false;
}

// A video goes on while its time is not over and it still plays.
void OnVideoTick(SplashScreen& splash) {
    const bool playing = SendMessageA(splash.pictureWindow, MCIWNDM_GETMODEA, 0, 0) == MCI_MODE_PLAY;
    if (splash.ticks > splash.limit || !playing) EndSplash(splash);
}

void OnTick(SplashScreen& splash) {
    ++splash.ticks;
    ++splash.ticksInFrame;
    if (splash.video) return OnVideoTick(splash);
    if (splash.ticks >= splash.limit) return EndSplash(splash);
    if (splash.frameCount <= 1 || !SplashFrameOver(splash.ticksInFrame, splash.frameDelays[splash.currentFrame])) return;
    splash.currentFrame = static_cast<int16_t>((splash.currentFrame + 1) % splash.frameCount);
    splash.ticksInFrame = 0;
    ++splash.framesShown;
    InvalidateRect(splash.pictureWindow, nullptr, FALSE);
    UpdateWindow(splash.pictureWindow);
}

// Draws frame 'index' at its place on the animation's screen.
void DrawFrame(HDC dc, const RECT& client, const SplashScreen& splash, int16_t index) {
    PXLBitBltFrame(dc, 0, 0, 0, 0, splash.image, index, 0, 0, client.right, client.bottom, PXL_DRAW_WHOLE, SRCCOPY, 0);
}

// An animation's frame is drawn over those before it, which show where it does not reach: the
// frames since the first paint are drawn again in their order, once each, the oldest first (after
// the last frame has been shown, the frames after the current one come from the round before).
void DrawFramesSoFar(HDC dc, const RECT& client, const SplashScreen& splash) {
    if (splash.framesShown >= splash.frameCount) {
        for (int16_t index = static_cast<int16_t>(splash.currentFrame + 1); index < splash.frameCount; ++index) {
            DrawFrame(dc, client, splash, index);
        }
    }
    for (int16_t index = 0; index <= splash.currentFrame; ++index) DrawFrame(dc, client, splash, index);
}

// The class's colour, which nothing erases before the paint, then the picture over it.
void PaintPicture(HDC dc, const RECT& client, const SplashScreen& splash) {
    FillRect(dc, &client, GetSysColorBrush(kSplashColour));
    if (splash.frameCount > 1) {
        DrawFramesSoFar(dc, client, splash);
    } else if (splash.image) {
        PXLBitBlt(dc, 0, 0, client.right, client.bottom, splash.image, 0, 0, client.right, client.bottom, PXL_DRAW_WHOLE,
                  SRCCOPY, 0);
    }
}

// One class serves the hidden window whose timer counts the screen's ticks and the picture's
// window: the splash's handles tell each window's part. The timer window, should it ever show,
// is blank in the class's colour. Keys are the message loop's, which ends the screen with any.
class SplashWindow : public ChromeWindow {
public:
    static constexpr const char* kClassName = kSplashClassName;
    SplashWindow(HWND window, const CREATESTRUCTA& create)
        : ChromeWindow(window), splash_(static_cast<SplashScreen*>(create.lpCreateParams)) {}

protected:
    void OnPaint(HDC surface, const RECT& client) override {
        if (splash_ && window == splash_->pictureWindow) return PaintPicture(surface, client, *splash_);
        FillRect(surface, &client, GetSysColorBrush(kSplashColour));
    }
    void OnTimer(UINT_PTR id) override {
        if (splash_ && id == kSplashTimer && window == splash_->timerWindow) OnTick(*splash_);
    }
    bool OnKey(UINT /*key*/) override { return true; }

private:
    // The screen of the reader the window was made for (its creation parameter); a window made
    // without one paints blank and counts nothing.
    SplashScreen* const splash_;
};

bool RegisterSplashClasses(HINSTANCE instance, COLORREF colour, SplashScreen& splash) {
    WNDCLASSA known{};
    if (!GetClassInfoA(instance, kSplashClassName, &known)) {
        WNDCLASSA windowClass = ChromeWindowClass<SplashWindow>(instance, 0);
        windowClass.hbrBackground = GetSysColorBrush(kSplashColour);
        if (!RegisterClassA(&windowClass)) return false;
    }
    if (splash.background) return true;  // the background of the screen before stays as it is
    if (splash.backgroundBrush) DeleteObject(splash.backgroundBrush);
    splash.backgroundBrush = CreateSolidBrush(colour);
    UnregisterClassA(kSplashBackgroundClassName, instance);
    WNDCLASSA background{};
    background.lpfnWndProc = DefWindowProcA;
    background.hInstance = instance;
    background.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    background.hbrBackground = splash.backgroundBrush;
    background.lpszClassName = kSplashBackgroundClassName;
    return RegisterClassA(&background) != 0;
}

void ShowBackground(HINSTANCE instance, SplashScreen& splash) {
    if (splash.background) return;
    splash.background = CreateWindowExA(0, kSplashBackgroundClassName, "", WS_POPUP | WS_VISIBLE, 0, 0,
                                        GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                        instance, nullptr);
    UpdateWindow(splash.background);
}

// The picture's window, centred on the screen and as large as the picture.
bool ShowPictureWindow(HINSTANCE instance, SplashScreen& splash) {
    // An animation's frames lie on its logical screen.
    const bool animated = splash.frameCount > 1;
    const int width = animated ? PXLWidthFrameScreen(splash.image) : PXLWidth(splash.image);
    const int height = animated ? PXLHeightFrameScreen(splash.image) : PXLHeight(splash.image);
    splash.pictureWindow = CreateWindowExA(WS_EX_TOPMOST, kSplashClassName, "", WS_POPUP,
                                           (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                           (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, nullptr,
                                           nullptr, instance, &splash);
    if (!splash.pictureWindow) return false;
    ShowWindow(splash.pictureWindow, SW_SHOW);
    UpdateWindow(splash.pictureWindow);
    return true;
}

bool LoadPicture(const std::string& path, SplashScreen& splash) {
    // A GIF is loaded with all its frames (a plain load gives the first alone); a file the frame
    // loader does not take is tried as a picture of one frame.
    const bool gif = HasExtension(path, "gif");
    splash.image = gif ? PXLLoadImageFramesOffset(path.c_str(), 0, nullptr, 0) : 0;
    if (!splash.image) splash.image = PXLLoadImage(0, path.c_str(), nullptr);
    if (!splash.image) return refuse(false, "the picture does not load: " + path);
    splash.frameCount = 1;
    if (gif) splash.frameCount = std::max<int16_t>(PXLGetImageFramesNum(splash.image), 1);
    if (splash.frameCount > 1) {
        splash.frameDelays.assign(static_cast<size_t>(splash.frameCount), 0);
        PXLGetImageFramesDelay(splash.image, splash.frameDelays.data(), splash.frameCount);
    }
    return true;
}

void RunLoop(SplashScreen& splash) {
    MSG message{};
    while (splash.running && GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_KEYDOWN) {
            EndSplash(splash);
            break;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (message.message == WM_QUIT) PostQuitMessage(static_cast<int>(message.wParam));
}

void TakeDown(SplashScreen& splash) {
    EndSplash(splash);
    if (splash.timerWindow) DestroyWindow(splash.timerWindow);
    if (splash.pictureWindow) {
        ShowWindow(splash.pictureWindow, SW_HIDE);
        if (splash.video) SendMessageA(splash.pictureWindow, MCI_CLOSE, 0, 0);
        DestroyWindow(splash.pictureWindow);
    }
    if (splash.image) PXLDeleteImage(splash.image);
    if (!splash.extracted.empty()) DeleteFileA(splash.extracted.c_str());
    splash.timerWindow = splash.pictureWindow = nullptr;
    splash.image = 0;
    splash.video = false;
    splash.extracted.clear();
    splash.frameDelays.clear();
}

// The screen's file on disk: as named, or written out of the document's embedded files (the
// copy is the screen's own, deleted after it); "" when neither.
std::string LocateFile(const SplashChoice& choice, SplashScreen& splash, EmbeddedFiles& files) {
    if (GetFileAttributesA(choice.file.c_str()) != INVALID_FILE_ATTRIBUTES) return choice.file;
    if (choice.record < 0) return refuse(std::string(), "no such file: " + choice.file);
    std::array<char, kDocumentPathBuffer> name{};
    const size_t slash = choice.file.find_last_of('\\');
    const std::string bare = slash == std::string::npos ? choice.file : choice.file.substr(slash + 1);
    if (bare.size() >= name.size()) return refuse(std::string(), "the file's name is too long: " + bare);
    bare.copy(name.data(), bare.size());
    if (!ExtractEmbeddedFile(files, 0, name.data(), static_cast<uint16_t>(choice.record), kEmbeddedFilesCompanion,
                             choice.document.c_str())) {
        return refuse(std::string(), "the document does not hold " + choice.file);
    }
    splash.extracted = name.data();
    return splash.extracted;
}

// The video in a hidden media window of its own size, centred on the screen, then played and shown.
bool StartVideo(HINSTANCE instance, const std::string& path, SplashScreen& splash) {
    splash.video = true;
    splash.pictureWindow = MCIWndCreateA(nullptr, instance, kVideoStyle, path.c_str());
    if (!splash.pictureWindow) return refuse(false, "no media window can be made");
    if (SendMessageA(splash.pictureWindow, MCIWNDM_GETDEVICEID, 0, 0) == 0) return refuse(false, "the video does not open: " + path);
    RECT box{};
    GetWindowRect(splash.pictureWindow, &box);
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    SetWindowPos(splash.pictureWindow, HWND_TOPMOST, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    if (SendMessageA(splash.pictureWindow, MCI_PLAY, 0, 0) != 0) return refuse(false, "the video does not play: " + path);
    ShowWindow(splash.pictureWindow, SW_SHOW);
    UpdateWindow(splash.pictureWindow);
    return true;
}

// The picture or the video and the background behind it: the background first, so that the
// screen never shows the desktop between them. False (nothing left up) when the file cannot be
// shown.
bool StartShowing(HINSTANCE instance, const SplashChoice& choice, SplashScreen& splash, EmbeddedFiles& files) {
    const std::string path = LocateFile(choice, splash, files);
    if (path.empty()) return false;
    if (HasExtension(choice.file, "avi")) {
        splash.limit = VideoTickLimit(choice.delay);
        if (choice.background) ShowBackground(instance, splash);
        return StartVideo(instance, path, splash);
    }
    splash.limit = SplashTickLimit(choice.delay);
    if (!LoadPicture(path, splash)) return false;
    if (choice.background) ShowBackground(instance, splash);
    return ShowPictureWindow(instance, splash);
}

}  // namespace

uint16_t SplashTickLimit(uint32_t delaySeconds) {
    return static_cast<uint16_t>(std::min<uint32_t>(delaySeconds * kDelayUnitMs / kSplashTickMs, 0xFFFF));
}

bool SplashFrameOver(uint16_t ticks, int32_t delay) { return static_cast<int32_t>(ticks * kSplashTickMs / 10) >= delay; }

uint16_t VideoTickLimit(uint32_t delaySeconds) {
    return delaySeconds == 0 ? kUntilTheVideoEnds : SplashTickLimit(delaySeconds);
}

uint16_t ShowAutorunScreen(SplashScreen& splash, const std::string& commandLine, int mode, EmbeddedFiles& files) {
    if (mode != kEndScreen) splash.commandLine = commandLine;
    SplashChoice choice;
    if (!ChooseSplash(commandLine, mode, &choice)) return 0;
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!RegisterSplashClasses(instance, choice.colour, splash)) return refuse(uint16_t{0}, "the splash classes cannot be made");
    splash.ticks = splash.ticksInFrame = 0;
    splash.currentFrame = 0;
    splash.framesShown = 0;
    splash.timerWindow = CreateWindowExA(0, kSplashClassName, "", WS_OVERLAPPED, 10, 10, 100, 100, nullptr, nullptr,
                                         instance, &splash);
    if (!splash.timerWindow || !StartShowing(instance, choice, splash, files) ||
        !SetTimer(splash.timerWindow, kSplashTimer, kSplashPeriodMs, nullptr)) {
        TakeDown(splash);
        DestroySplashBackground(splash);
        return refuse(uint16_t{0}, "the screen cannot be shown: " + choice.file);
    }
    splash.running = true;
    RunLoop(splash);
    const uint16_t shown = splash.ticks;
    TakeDown(splash);
    return shown;
}

uint16_t ShowEndScreen(SplashScreen& splash, EmbeddedFiles& files) {
    const uint16_t shown = ShowAutorunScreen(splash, splash.commandLine, kEndScreen, files);
    DestroySplashBackground(splash);
    return shown;
}

void DestroySplashBackground(SplashScreen& splash) {
    if (splash.background) DestroyWindow(splash.background);
    splash.background = nullptr;
    if (splash.backgroundBrush) DeleteObject(splash.backgroundBrush);
    splash.backgroundBrush = nullptr;
}

}  // namespace lect32
