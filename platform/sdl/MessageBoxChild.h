#pragma once

// SDL shows a message box on X11 in a child process that it forks, and waits for that child. The child inherits
// the game's handlers of the close signals but none of its threads, so left alone it would ignore SIGTERM and stay
// on screen after the game ended. While a MessageBoxChild stands, a child forked by the thread that made it (and
// only by that thread: a program the game starts from elsewhere, such as a web browser, lives on as before) takes
// the default action of the close signals and is killed when that thread ends; and a close request closes it, so
// the game's own orderly exit goes on. One message box shows at a time.

namespace platform
{

class MessageBoxChild
{
public:
    MessageBoxChild();
    ~MessageBoxChild();
    MessageBoxChild(const MessageBoxChild&) = delete;
    MessageBoxChild& operator=(const MessageBoxChild&) = delete;

    //! Ends the message box's child, if one shows. Safe to call from a signal handler.
    static void CloseShown();
};

} // namespace platform
