// The texts of the updater's message boxes (UTF-8). All boxes carry the caption
// "Quelon_Update".
#pragma once
#include <string>
#include <string_view>

namespace q::update_text {

constexpr std::string_view kCaption = "Quelon_Update";
constexpr std::string_view kButtonRun = "実行";
constexpr std::string_view kButtonCancel = "キャンセル";

constexpr std::string_view kReadFailed = "アップデートデータの読み出しに失敗しました";
constexpr std::string_view kCompleted = "アップデート完了しました。";
constexpr std::string_view kNoMemory = "メモリの確保に失敗しました。";

// "『%s』　アップデートしたファイルが開けません、アップデートに失敗しました。"
inline std::string cannot_open(std::string_view path) {
    return "『" + std::string(path) + "』　アップデートしたファイルが開けません、アップデートに失敗しました。";
}
// "『%s』　ベリファイエラー、アップデートに失敗しました。"
inline std::string verify_error(std::string_view path) {
    return "『" + std::string(path) + "』　ベリファイエラー、アップデートに失敗しました。";
}

// Situations the original program did not check, in the same manner, each
// followed by a line with the details.
inline std::string package_broken(std::string_view detail) {
    return std::string(kReadFailed) + "\n" + std::string(detail);
}
inline std::string cannot_write(std::string_view path, std::string_view detail) {
    return "『" + std::string(path) + "』　ファイルを書き込めません、アップデートに失敗しました。\n" + std::string(detail);
}
inline std::string unsafe_entry(std::string_view path, std::string_view reason) {
    return "『" + std::string(path) + "』　不正なファイル名です、アップデートを中止しました。\n" +
           std::string(reason);
}
inline std::string no_install_dir(std::string_view dir, std::string_view detail) {
    return "インストール先『" + std::string(dir) + "』が見つかりません、アップデートに失敗しました。\n" +
           std::string(detail);
}
inline std::string registry_unreadable(std::string_view detail) {
    return "レジストリを読み込めません。\n" + std::string(detail);
}

}  // namespace q::update_text
