// qelhost's own top-level X window that a plug-in's editor opens inside,
// on qelhost's own connection. Main thread only.
#pragma once

#include <memory>
#include <string>

typedef struct _XDisplay Display;

namespace qel {

class TopLevelWindow {
public:
    // A mapped window of width x height pixels titled `title`. Null with a
    // reason when the display cannot be opened.
    static std::unique_ptr<TopLevelWindow> open(int width, int height, const std::string& title,
                                                std::string& error);
    ~TopLevelWindow();

    TopLevelWindow(const TopLevelWindow&) = delete;
    TopLevelWindow& operator=(const TopLevelWindow&) = delete;

    // The window id as the editor's parent pointer (effEditOpen's ptr).
    void* parentHandle() const;
    int connectionFd() const;
    // Handles every pending event; answers false once the user closed the
    // window.
    bool handleEvents();
    void resize(int width, int height);
    // A left click at x, y in the window's pixels, synthesised through the
    // X server so it reaches the editor like a user's.
    void click(int x, int y);
    // Whether the window shows a picture rather than one flat colour: the
    // editor inside it has drawn.
    bool showsAPicture();
    // Writes what the window shows (the editor inside it included) as PNG.
    bool writeScreenshot(const std::string& path, std::string& error);
    // X errors seen on our connection since it was opened.
    static int errorsSeen();

private:
    TopLevelWindow() = default;

    Display* display = nullptr;
    unsigned long window = 0;
    unsigned long deleteAtom = 0;
    int width = 0;
    int height = 0;
};

}  // namespace qel
