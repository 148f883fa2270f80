// The progress window of a long operation below the reader's shell (installing a document's
// fonts, printing): the shell shows it; these layers ask for it through this interface, which
// the reader's context hands the text layer (TextParts::progress). Without one, nothing shows and
// nothing is ever stopped.
#ifndef LECT32_TEXT_PROGRESS_WINDOWS_H
#define LECT32_TEXT_PROGRESS_WINDOWS_H

#include <cstdint>
#include <string>

namespace lect32 {

class ProgressWindows {
public:
    virtual ~ProgressWindows() = default;
    // Shows a window with the text (cp1250) and a bar of 'maximum' steps, with a Stop button
    // when the operation can be broken off; one shown before goes first.
    virtual void Begin(const std::string& text, int32_t maximum, bool stoppable) = 0;
    // The bar at 'position'; true exactly once after Stop was pressed.
    virtual bool Step(int32_t position) = 0;
    virtual void End() = 0;
};

// A progress window for a scope: shown through the reader's progress windows when it has some
// (TextParts::progress; null: nothing shows), taken down when the scope ends.
class ProgressShown {
public:
    ProgressShown(ProgressWindows* windows, const std::string& text, int32_t maximum, bool stoppable);
    ~ProgressShown();
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;

    // The bar at 'position'; true when the user asked to stop.
    bool Step(int32_t position);

private:
    ProgressWindows* windows_;
};

}  // namespace lect32

#endif
