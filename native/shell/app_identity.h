#pragma once

#include <QString>

class QGuiApplication;

namespace lonta::shell {

inline constexpr auto kProductName = "Lonta";
inline constexpr auto kVersion = "0.1.0";
inline constexpr auto kOrganization = "dunmoore";
inline constexpr auto kApplicationId = "com.dunmoore.lonta-app";
inline constexpr auto kDescription = "Lonta - password vault and subscription tracker";
inline constexpr auto kApplicationIconPath = ":/lonta/app/lonta.svg";

// Names the process, its organisation and its desktop entry, and sets the
// window icon. Call right after the application object exists.
void applyIdentity(QGuiApplication& app);

} // namespace lonta::shell
