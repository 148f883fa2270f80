#include "shell/splash_screen.h"

#include <algorithm>
#include <string>

#include "pixmill/pixmill.h"
#include "pixmill/pixmill_draw.h"
#include "pixmill/pixmill_frames.h"
#include "shell/codec_installation.h"
#include "shell/shell_parts.h"
#include "winplat/draw.h"
#include "winplat/files.h"
#include "winplat/gdi.h"
#include "winplat/module.h"
#include "winplat/profile.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: splash screen");
constexpr size_t kShortestName = 4;
constexpr int kFileRoom = 260;
constexpr int kDelayRoom = 20;
constexpr uint32_t kDelayUnitMs = 1000;

std::string ProfileText(const std::string& file, const char* section, const char* key, int room) {
    std::string text(static_cast<size_t>(room), '\0');
    const DWORD length = GetPrivateProfileStringA(section, key, "", text.data(), static_cast<DWORD>(room), file.c_str());
    text.resize(length);
    return text;
}

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

void EndSplash(SplashScreen& splash) {
    if (splash.timerWindow) KillTimer(splash.timerWindow, kSplashTimer);
    splash.running = false;
}

void OnTick(SplashScreen& splash) {
    ++splash.ticks;
    ++splash.ticksInFrame;
    if (splash.ticks >= splash.limit) return EndSplash(splash);
    if (splash.frameCount <= 1 || !SplashFrameOver(splash.ticksInFrame, splash.frameDelays[splash.currentFrame])) return;
    splash.currentFrame = static_cast<int16_t>((splash.currentFrame + 1) % splash.frameCount);
    splash.ticksInFrame = 0;
    ++splash.framesShown;
    InvalidateRect(splash.pictureWindow, nullptr, FALSE);
    UpdateWindow(splash.pictureWindow);
}

void PaintPicture(HWND window, const SplashScreen& splash) {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    if (splash.frameCount > 1) {
        PXLBitBltFrame(dc, 0, 0, 0, 0, splash.image, splash.currentFrame, 0, 0, client.right, client.bottom,
                       PXL_DRAW_WHOLE, SRCCOPY, 0);
    } else if (splash.image) {
        PXLBitBlt(dc, 0, 0, client.right, client.bottom, splash.image, 0, 0, client.right, client.bottom, PXL_DRAW_WHOLE,
                  SRCCOPY, 0);
    }
    EndPaint(window, &paint);
}

LRESULT CALLBACK SplashProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    SplashScreen& splash = ProgramSplash();
    switch (message) {
        case WM_TIMER:
            if (wParam == kSplashTimer && window == splash.timerWindow) OnTick(splash);
            return 0;
        case WM_PAINT:
            if (window == splash.pictureWindow) {
                PaintPicture(window, splash);
                return 0;
            }
            break;
        case WM_KEYDOWN: return 0;
        default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterSplashClasses(HINSTANCE instance, COLORREF colour) {
    SplashScreen& splash = ProgramSplash();
    WNDCLASSA known{};
    if (!GetClassInfoA(instance, kSplashClassName, &known)) {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = SplashProcedure;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
        windowClass.lpszClassName = kSplashClassName;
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

void ShowBackground(HINSTANCE instance) {
    SplashScreen& splash = ProgramSplash();
    if (splash.background) return;
    splash.background = CreateWindowExA(0, kSplashBackgroundClassName, "", WS_POPUP | WS_VISIBLE, 0, 0,
                                        GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                        instance, nullptr);
    UpdateWindow(splash.background);
}

// The picture's window, centred on the screen and as large as the picture.
bool ShowPictureWindow(HINSTANCE instance, SplashScreen& splash) {
    const int width = PXLWidth(splash.image);
    const int height = PXLHeight(splash.image);
    splash.pictureWindow = CreateWindowExA(WS_EX_TOPMOST, kSplashClassName, "", WS_POPUP,
                                           (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                           (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, nullptr,
                                           nullptr, instance, nullptr);
    if (!splash.pictureWindow) return false;
    ShowWindow(splash.pictureWindow, SW_SHOW);
    UpdateWindow(splash.pictureWindow);
    return true;
}

bool LoadPicture(const std::string& path, SplashScreen& splash) {
    splash.image = PXLLoadImage(0, path.c_str(), nullptr);
    if (!splash.image) return refuse(false, "the picture does not load: " + path);
    const std::string lower = LowerAscii(path);
    splash.frameCount = 1;
    if (lower.size() > 3 && lower.compare(lower.size() - 3, 3, "gif") == 0) {
        splash.frameCount = std::max<int16_t>(PXLGetImageFramesNum(splash.image), 1);
    }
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
    if (splash.pictureWindow) DestroyWindow(splash.pictureWindow);
    if (splash.image) PXLDeleteImage(splash.image);
    splash.timerWindow = splash.pictureWindow = nullptr;
    splash.image = 0;
    splash.frameDelays.clear();
}

// The screen's file, its delay and whether a background goes behind it; false when none is named.
struct ScreenChoice {
    std::string file;
    uint32_t delay = 0;
    bool background = false;
};

bool ChooseScreen(const std::string& folder, int mode, ScreenChoice* choice) {
    const std::string inf = folder + "autorun.inf";
    if (GetFileAttributesA(inf.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    const char* section = mode == kEndScreen ? "endscreen" : "splash";
    choice->background = GetPrivateProfileIntA(section, "blackbackground", 0, inf.c_str()) != 0;
    choice->file = ProfileText(inf, section, "file", kFileRoom);
    if (choice->file.empty() && mode != kEndScreen) {
        section = "startscreen";
        choice->file = ProfileText(inf, section, "file", kFileRoom);
    }
    if (choice->file.size() <= kShortestName) return false;
    choice->delay = static_cast<uint32_t>(std::atoi(ProfileText(inf, section, "delay", kDelayRoom).c_str()));
    if (!(choice->file.size() > 1 && choice->file[1] == ':')) choice->file = folder + choice->file;
    return true;
}

}  // namespace

uint16_t SplashTickLimit(uint32_t delaySeconds) {
    return static_cast<uint16_t>(std::min<uint32_t>(delaySeconds * kDelayUnitMs / kSplashTickMs, 0xFFFF));
}

bool SplashFrameOver(uint16_t ticks, int32_t delay) { return static_cast<int32_t>(ticks * kSplashTickMs / 10) >= delay; }

uint16_t ShowAutorunScreen(const std::string& commandLine, int mode) {
    if (mode != kEndScreen) ProgramSplash().commandLine = commandLine;
    ScreenChoice choice;
    if (!ChooseScreen(CodecFolder(commandLine), mode, &choice)) return 0;
    if (LowerAscii(choice.file).ends_with("avi")) return refuse(uint16_t{0}, "videos are not shown as screens yet");
    SplashScreen& splash = ProgramSplash();
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!RegisterSplashClasses(instance, RGB(0, 0, 0))) return refuse(uint16_t{0}, "the splash classes cannot be made");
    splash.ticks = splash.ticksInFrame = 0;
    splash.currentFrame = 0;
    splash.framesShown = 0;
    splash.limit = SplashTickLimit(choice.delay);
    if (!LoadPicture(choice.file, splash)) return 0;
    if (choice.background) ShowBackground(instance);
    splash.timerWindow = CreateWindowExA(0, kSplashClassName, "", WS_OVERLAPPED, 10, 10, 100, 100, nullptr, nullptr,
                                         instance, nullptr);
    if (!splash.timerWindow || !ShowPictureWindow(instance, splash) ||
        !SetTimer(splash.timerWindow, kSplashTimer, kSplashPeriodMs, nullptr)) {
        TakeDown(splash);
        DestroySplashBackground();
        return refuse(uint16_t{0}, "the splash windows cannot be made");
    }
    splash.running = true;
    RunLoop(splash);
    const uint16_t shown = splash.ticks;
    TakeDown(splash);
    return shown;
}

uint16_t ShowEndScreen() {
    const uint16_t shown = ShowAutorunScreen(ProgramSplash().commandLine, kEndScreen);
    DestroySplashBackground();
    return shown;
}

void DestroySplashBackground() {
    SplashScreen& splash = ProgramSplash();
    if (splash.background) DestroyWindow(splash.background);
    splash.background = nullptr;
    if (splash.backgroundBrush) DeleteObject(splash.backgroundBrush);
    splash.backgroundBrush = nullptr;
}

SplashScreen& ProgramSplash() { return ShellPartsInForce().splash; }

}  // namespace lect32
