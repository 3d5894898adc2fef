// Modal message boxes, titled with the program's display name, which the caller hands in as the
// caption head (an empty one stands for the default name). Every text shown is also written to
// standard error as one line, so logs and tests can see what the user was told. A text that is
// one of the program's English messages (marked N_() where it is defined) is shown, and written,
// in the user's language.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace wayfend {

// Shows the text with an OK button and waits for the user.
void ShowMessageBox(std::string_view captionHead, const std::string& text);
// The same, where nobody may be at hand to answer: the box closes by itself after `closesAfter`.
void ShowClosingMessageBox(std::string_view captionHead, const std::string& text, std::chrono::seconds closesAfter);

enum class Answer { Yes, No };
// Asks a question with Yes and No buttons.
Answer AskYesNo(std::string_view captionHead, const std::string& text);

// The text as one line: line breaks written as "\n", and made valid UTF-8.
std::string MessageAsOneLine(const std::string& text);

}  // namespace wayfend
