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
};

}  // namespace q
