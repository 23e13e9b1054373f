// Modal message boxes. Texts are UTF-8. Callable from the main thread and from
// the game thread.
#pragma once
#include <string>
#include <string_view>

namespace q {

enum class BoxButtons { Ok, YesNo };
enum class BoxAnswer { Ok, Yes, No };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual BoxAnswer show(std::string_view caption, std::string_view text, BoxButtons buttons) = 0;
    // False when no box can reach the player (there is no display): the caller
    // then says what it must on stderr alone.
    virtual bool can_show() { return true; }
};

}  // namespace q
