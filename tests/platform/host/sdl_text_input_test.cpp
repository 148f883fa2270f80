// The SDL host's keys and text as a program sees them, on SDL's dummy video driver: SDL sends the
// character a key types as text beside the key-down, and the host must make of the pair what the
// keyboard makes on the real system: a letter with Alt is WM_SYSCHAR only (a dialog's mnemonic
// or the menu bar's), a letter with AltGr or Ctrl+Alt is WM_CHAR only.
#include <gtest/gtest.h>

#if WINPLAT_SDL_BUILT

#include <SDL.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/sdl_host.h"
#include "platform/user/window_fixture.h"

namespace {

using window_test::recorder;

struct Press {
    SDL_Scancode scancode;
    SDL_Keycode key;
};

class SdlTextInput : public window_test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        std::string error;
        host_ = winplat::host::startSdlHost({64, 48}, {}, std::nullopt, error);
        if (!host_) GTEST_SKIP() << "SDL cannot start on its dummy video driver: " << error;
        window_ = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
        SetFocus(window_);
        // Menu keys reach the window; no menu is wanted.
        recorder().handlers[window_] = [](HWND, UINT message, WPARAM, LPARAM, bool& handled) -> LRESULT {
            handled = message == WM_SYSCOMMAND;
            return 0;
        };
    }
    void TearDown() override {
        host_.reset();
        WindowTest::TearDown();
    }

    static void pushKey(const Press& press, Uint16 modifiers, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = press.scancode;
        event.key.keysym.sym = press.key;
        event.key.keysym.mod = modifiers;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    static void pushText(const char* utf8) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        SDL_strlcpy(event.text.text, utf8, sizeof(event.text.text));
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    // The modifier keys held in order (each adding its bits), the key with its text, all let go.
    void type(const std::vector<std::pair<Press, Uint16>>& held, const Press& key, const char* utf8) {
        Uint16 modifiers = KMOD_NONE;
        for (const auto& [press, bits] : held) {
            modifiers = static_cast<Uint16>(modifiers | bits);
            pushKey(press, modifiers, true);
        }
        pushKey(key, modifiers, true);
        pushText(utf8);
        pushKey(key, modifiers, false);
        for (auto it = held.rbegin(); it != held.rend(); ++it) {
            modifiers = static_cast<Uint16>(modifiers & ~it->second);
            pushKey(it->first, modifiers, false);
        }
        host_->wait(std::nullopt, false);
        pump();
    }

    // "WM_CHAR 112", "WM_SYSCHAR 112": the characters the window got.
    std::vector<std::string> characters() const {
        std::vector<std::string> out;
        for (const auto& r : recorder().received) {
            if (r.window != window_) continue;
            if (r.message == WM_CHAR) out.push_back("WM_CHAR " + std::to_string(r.wParam));
            if (r.message == WM_SYSCHAR) out.push_back("WM_SYSCHAR " + std::to_string(r.wParam));
        }
        return out;
    }

    std::unique_ptr<winplat::host::ScreenHost> host_;
    HWND window_ = nullptr;
};

constexpr Press kP{SDL_SCANCODE_P, SDLK_p};
constexpr Press kE{SDL_SCANCODE_E, SDLK_e};
constexpr Press kLeftAlt{SDL_SCANCODE_LALT, SDLK_LALT};
constexpr Press kLeftCtrl{SDL_SCANCODE_LCTRL, SDLK_LCTRL};
constexpr Press kAltGr{SDL_SCANCODE_RALT, SDLK_MODE};  // a layout's third-level key

TEST_F(SdlTextInput, APlainLetterIsOneWmChar) {
    type({}, kP, "p");
    EXPECT_EQ(characters(), std::vector<std::string>{"WM_CHAR 112"});
}

TEST_F(SdlTextInput, AltWithALetterIsAMenuKeyAndNoText) {
    type({{kLeftAlt, KMOD_LALT}}, kP, "p");
    EXPECT_EQ(characters(), std::vector<std::string>{"WM_SYSCHAR 112"});
}

TEST_F(SdlTextInput, AltGrTypesItsCharacterOnly) {
    type({{kAltGr, KMOD_MODE}}, kE, "\xC4\x9B");  // ě, 0xEC in cp1250
    EXPECT_EQ(characters(), std::vector<std::string>{"WM_CHAR 236"});
}

TEST_F(SdlTextInput, CtrlAltTypesTheTextItsKeyGives) {
    type({{kLeftCtrl, KMOD_LCTRL}, {kLeftAlt, KMOD_LALT}}, kE, "\xC3\xA9");  // é, 0xE9 in cp1250
    EXPECT_EQ(characters(), std::vector<std::string>{"WM_CHAR 233"}) << "no Ctrl+E control character either";
}

}  // namespace

#else

TEST(SdlTextInput, AltWithALetterIsAMenuKeyAndNoText) {
    GTEST_SKIP() << "the SDL host is not built (libsdl2-dev was missing)";
}

#endif
