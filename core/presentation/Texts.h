#pragma once

#include <string_view>

// Every text the program shows of its own, for both front ends. ASCII only, so each front end
// may hand them to its system as they stand.
namespace quillet::texts {

inline constexpr std::string_view programName = "Quillet"; // window title and the icon's tooltip
inline constexpr std::string_view helpFile = "Quillet.html";
inline constexpr std::string_view helpTopic = "Contents";
inline constexpr std::string_view alreadyRunning = "Tarrow or Quillet already Running";

// The tray menus.
inline constexpr std::string_view sendMessage = "Send Message";
inline constexpr std::string_view status = "Status";
inline constexpr std::string_view statusTip = "Also double click icon ";
inline constexpr std::string_view dial = "Dial";
inline constexpr std::string_view hangUp = "Hang up";
inline constexpr std::string_view working = "Working";
inline constexpr std::string_view about = "About";
inline constexpr std::string_view help = "Help";
inline constexpr std::string_view gateway = "Gateway";
inline constexpr std::string_view receive = "Receive";
inline constexpr std::string_view exit = "Exit";

// The gateway box.
inline constexpr std::string_view setGatewayCaption = "Set Gateway";
inline constexpr std::string_view setGatewayPrompt = "Enter Gateway IP or Name";
inline constexpr std::string_view ok = "OK";
inline constexpr std::string_view cancel = "Cancel";

// The About window.
inline constexpr std::string_view aboutCaption = "About";
inline constexpr std::string_view aboutFree =
    "Quillet is free of charge. If you like it, please "
    "put a link to the maker's web site on your own page.";
// Short enough to be whole in its box in the Windows build's font at every density.
inline constexpr std::string_view aboutContact =
    "Found a fault, or like the program? Write to quillet@example.org.";

// The tray icon's errors.
inline constexpr std::string_view applicationError = "Application Error";
inline constexpr std::string_view cannotCreateIcon = "Cannot Create System Shell Notification Icon";
inline constexpr std::string_view cannotRemoveIcon = "Cannot Remove System Shell Notification Icon";

// The help file's errors, followed by the file's path.
inline constexpr std::string_view cannotFindHelp = "Cannot find the help file ";
inline constexpr std::string_view cannotOpenHelp = "Cannot open the help file ";
inline constexpr std::string_view noProgramForHelp = "No program could open the help file ";

} // namespace quillet::texts
