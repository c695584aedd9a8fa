/*
 * Supplies the Japanese wording of the application's screens, dialogs and error messages. The
 * constructor gives the base class the language code; after that the methods work from literals
 * and their own arguments, read no member and can be called in any order. Most return one fixed
 * text, some insert a number or a file path with arg(), and the messages about a damaged or
 * foreign diary also choose their sentences by the values passed in. The literals hold Japanese
 * characters directly, so the file has to stay in an encoding that the compiler reads correctly,
 * normally UTF-8.
 */
#include "l10n/AppLocalizationsJa.h"

// The code goes to the base class and is not read again here, so changing it would leave the texts
// below as they are and affect just what the base class does with it.
AppLocalizationsJa::AppLocalizationsJa() : AppLocalizations(QStringLiteral("ja")) {}

// One text per line, as a table: kept out of automatic formatting.
// clang-format off

// Shared by several screens

QString AppLocalizationsJa::appTitle() const { return QStringLiteral("日記"); }
QString AppLocalizationsJa::errorDialogTitle() const { return QStringLiteral("エラー"); }
QString AppLocalizationsJa::okButton() const { return QStringLiteral("OK"); }
QString AppLocalizationsJa::cancelButton() const { return QStringLiteral("キャンセル"); }
QString AppLocalizationsJa::passwordLabel() const { return QStringLiteral("パスワード"); }
// The minimum of six characters is written into the sentence, not passed in: five is too short,
// six is enough. A check with another limit needs this text changed along with it.
QString AppLocalizationsJa::passwordTooShort() const { return QStringLiteral("パスワードは6文字以上必要です"); }
QString AppLocalizationsJa::passwordsDoNotMatch() const { return QStringLiteral("パスワードが一致しません"); }
QString AppLocalizationsJa::securitySection() const { return QStringLiteral("セキュリティ"); }
QString AppLocalizationsJa::dataDirectoryLabel() const { return QStringLiteral("データフォルダ"); }
QString AppLocalizationsJa::darkThemeTitle() const { return QStringLiteral("ダークテーマ"); }
QString AppLocalizationsJa::darkThemeSubtitle() const { return QStringLiteral("ダークテーマを使用"); }
QString AppLocalizationsJa::appLockTitle() const { return QStringLiteral("アプリロック"); }
QString AppLocalizationsJa::settingsTitle() const { return QStringLiteral("設定"); }
// Ends in a colon and a space because the details are meant to follow directly. The other error
// prefixes here have the same ending; trimming it would run the message into its cause.
QString AppLocalizationsJa::errorSelectingDirectoryPrefix() const { return QStringLiteral("フォルダ選択エラー: "); }
QString AppLocalizationsJa::lockTimeoutTitle() const { return QStringLiteral("ロックまでの時間"); }
// The long form adds that locking by hand still works. The short form drops that remark and keeps
// the bare "しない".
QString AppLocalizationsJa::lockTimeoutNever() const { return QStringLiteral("しない（手動ロックのみ）"); }
QString AppLocalizationsJa::lockTimeoutNeverShort() const { return QStringLiteral("しない"); }
QString AppLocalizationsJa::lockTimeoutMinutes(int minutes) const {
    // One form serves every count.
    return QStringLiteral("%1分").arg(minutes);
}
// Gives the same text as the long form, so 15 becomes "15分" in both. Zero has no special case and
// gives "0分"; a caller that means no timeout has to ask for lockTimeoutNeverShort() instead.
QString AppLocalizationsJa::lockTimeoutMinutesShort(int minutes) const {
    return QStringLiteral("%1分").arg(minutes);
}
// The two range ends are fixed texts without a unit, tied to no constant. If the selectable range
// changes, both this and lockTimeoutRangeEnd() have to be adjusted by hand.
QString AppLocalizationsJa::lockTimeoutRangeStart() const { return QStringLiteral("0"); }
QString AppLocalizationsJa::lockTimeoutRangeEnd() const { return QStringLiteral("60"); }

// Password screen

QString AppLocalizationsJa::passwordScreenPrompt() const { return QStringLiteral("日記にアクセスするにはパスワードを入力してください"); }
QString AppLocalizationsJa::passwordScreenHint() const { return QStringLiteral("パスワードを入力"); }
QString AppLocalizationsJa::unlockButton() const { return QStringLiteral("ロック解除"); }
QString AppLocalizationsJa::passwordScreenEmptyPassword() const { return QStringLiteral("パスワードを入力してください"); }
QString AppLocalizationsJa::incorrectPassword() const { return QStringLiteral("パスワードが違います。もう一度お試しください。"); }
QString AppLocalizationsJa::errorVerifyingPasswordPrefix() const { return QStringLiteral("パスワード確認エラー: "); }

// Setup screen

QString AppLocalizationsJa::setupHeading() const { return QStringLiteral("日記のセットアップ"); }
QString AppLocalizationsJa::setupIntroduction() const { return QStringLiteral("安全な個人日記を設定しましょう。"); }
QString AppLocalizationsJa::setupPasswordHint() const { return QStringLiteral("安全なパスワードを入力"); }
QString AppLocalizationsJa::confirmPasswordLabel() const { return QStringLiteral("パスワード確認"); }
QString AppLocalizationsJa::setupConfirmPasswordHint() const { return QStringLiteral("パスワードを再入力"); }
QString AppLocalizationsJa::dataStorageSection() const { return QStringLiteral("データ保存"); }
QString AppLocalizationsJa::dataDirectoryHint() const { return QStringLiteral("日記データの保存先を選択"); }
QString AppLocalizationsJa::browseButton() const { return QStringLiteral("参照"); }
// The same word as settingsTitle(), here as a heading within the setup screen; the two are
// separate literals and can be reworded independently.
QString AppLocalizationsJa::preferencesSection() const { return QStringLiteral("設定"); }
QString AppLocalizationsJa::setupAppLockSubtitle() const { return QStringLiteral("無操作後に自動でロックします"); }
QString AppLocalizationsJa::completeSetupButton() const { return QStringLiteral("セットアップ完了"); }
// Word for word the sentence of passwordScreenEmptyPassword(), held as a second literal. A
// correction to one does not reach the other.
QString AppLocalizationsJa::setupEmptyPassword() const { return QStringLiteral("パスワードを入力してください"); }
QString AppLocalizationsJa::setupEmptyConfirmation() const { return QStringLiteral("パスワード確認を入力してください"); }
QString AppLocalizationsJa::setupFailedPrefix() const { return QStringLiteral("セットアップ失敗: "); }
QString AppLocalizationsJa::saveFailedPrefix() const { return QStringLiteral("エントリーを保存できませんでした: "); }

// Main screen

QString AppLocalizationsJa::searchResultsTitle() const { return QStringLiteral("検索結果"); }
QString AppLocalizationsJa::closeSearchTooltip() const { return QStringLiteral("検索を閉じる"); }
QString AppLocalizationsJa::searchEntriesTooltip() const { return QStringLiteral("エントリー検索"); }
QString AppLocalizationsJa::editorTooltip() const { return QStringLiteral("エディター"); }
QString AppLocalizationsJa::jumpToTodayTooltip() const { return QStringLiteral("今日へ移動"); }
QString AppLocalizationsJa::saveEntryTooltip() const { return QStringLiteral("保存"); }
QString AppLocalizationsJa::lockAppTooltip() const { return QStringLiteral("アプリをロック"); }
QString AppLocalizationsJa::entrySavedMessage() const { return QStringLiteral("保存しました！"); }
QString AppLocalizationsJa::searchFieldHint() const { return QStringLiteral("エントリーを検索..."); }

// Settings screen

QString AppLocalizationsJa::backTooltip() const { return QStringLiteral("戻る"); }
QString AppLocalizationsJa::supportBannerTitle() const { return QStringLiteral("Pennory シェアウェアを支援"); }
QString AppLocalizationsJa::supportBannerText() const { return QStringLiteral("Pennory の継続開発を支援してください。Polarで支援できます。"); }
QString AppLocalizationsJa::supportLinkFailed() const { return QStringLiteral("支援リンクを開けませんでした。"); }
QString AppLocalizationsJa::changePasswordTitle() const { return QStringLiteral("パスワード変更"); }
QString AppLocalizationsJa::changePasswordSubtitle() const { return QStringLiteral("アプリのパスワードを更新"); }
QString AppLocalizationsJa::settingsAppLockSubtitle() const { return QStringLiteral("無操作時にロック"); }
QString AppLocalizationsJa::remotePicturesTitle() const { return QStringLiteral("リモート画像を読み込む"); }
// Tells the user that linked web pictures are fetched whenever an entry is opened, not once. The
// sentence is a statement about network access and has to change if the loading behaviour does.
QString AppLocalizationsJa::remotePicturesSubtitle() const { return QStringLiteral("エントリーを開くたびにリンク先のウェブ画像を取得します"); }
QString AppLocalizationsJa::dataSection() const { return QStringLiteral("データ"); }
QString AppLocalizationsJa::defaultLocation() const { return QStringLiteral("既定の場所"); }
QString AppLocalizationsJa::clearAllData() const { return QStringLiteral("すべてのデータを削除"); }
QString AppLocalizationsJa::clearAllDataSubtitle() const { return QStringLiteral("日記と設定をすべて削除します"); }
// Names both the diary and the settings as lost for good. The subtitle above makes the same claim,
// so a change in what gets deleted touches both texts.
QString AppLocalizationsJa::clearAllDataWarning() const { return QStringLiteral("日記と設定が完全に削除されます。この操作は元に戻せません。続行しますか？"); }
QString AppLocalizationsJa::allDataCleared() const { return QStringLiteral("すべてのデータを削除しました"); }
QString AppLocalizationsJa::errorClearingDataPrefix() const { return QStringLiteral("データ削除エラー: "); }
QString AppLocalizationsJa::appearanceSection() const { return QStringLiteral("表示"); }
QString AppLocalizationsJa::languageTitle() const { return QStringLiteral("言語"); }
QString AppLocalizationsJa::languageSubtitle() const { return QStringLiteral("アプリの言語を選択"); }
QString AppLocalizationsJa::languageSystemDefault() const { return QStringLiteral("システム既定"); }
// The language names are given in Japanese rather than in the language they name: Korean appears
// as "韓国語", not "한국어". A new language in the list should follow the same pattern.
QString AppLocalizationsJa::languageEnglish() const { return QStringLiteral("英語"); }
QString AppLocalizationsJa::languageKorean() const { return QStringLiteral("韓国語"); }
QString AppLocalizationsJa::languageJapanese() const { return QStringLiteral("日本語"); }
QString AppLocalizationsJa::languageChinese() const { return QStringLiteral("中国語"); }
QString AppLocalizationsJa::newPasswordLabel() const { return QStringLiteral("新しいパスワード"); }
QString AppLocalizationsJa::newPasswordHint() const { return QStringLiteral("新しいパスワードを入力"); }
QString AppLocalizationsJa::confirmNewPasswordLabel() const { return QStringLiteral("新しいパスワード確認"); }
QString AppLocalizationsJa::confirmNewPasswordHint() const { return QStringLiteral("新しいパスワードを再入力"); }
QString AppLocalizationsJa::changeButton() const { return QStringLiteral("変更"); }
QString AppLocalizationsJa::emptyNewPassword() const { return QStringLiteral("新しいパスワードを入力してください"); }
QString AppLocalizationsJa::passwordChanged() const { return QStringLiteral("パスワードを変更しました"); }
QString AppLocalizationsJa::errorChangingPasswordPrefix() const { return QStringLiteral("パスワード変更エラー: "); }
QString AppLocalizationsJa::currentPasswordLabel() const { return QStringLiteral("現在のパスワード"); }
QString AppLocalizationsJa::currentPasswordHint() const { return QStringLiteral("現在のパスワードを入力"); }
QString AppLocalizationsJa::currentPasswordIncorrect() const { return QStringLiteral("現在のパスワードが正しくありません"); }
QString AppLocalizationsJa::emptyCurrentPassword() const { return QStringLiteral("現在のパスワードを入力してください"); }
QString AppLocalizationsJa::rekeyOption() const { return QStringLiteral("すべての日記を新しい鍵で暗号化し直す"); }
// The first arg() fills %1 and the second %2, so 3 and 120 end in "3 / 120". Chaining is harmless
// here because a number cannot bring a new place marker into the text. The values are shown as
// given, with no percentage worked out, so a total of zero needs no special care.
QString AppLocalizationsJa::rekeyProgress(int done, int total) const { return QStringLiteral("日記を暗号化し直しています: %1 / %2").arg(done).arg(total); }
// The database's file name is spelled out in the sentence, so renaming that file means editing
// this text too.
QString AppLocalizationsJa::folderNotADiary() const { return QStringLiteral("このフォルダの diary.db は Pennory の日記ではありません。別のフォルダを選んでください。"); }

// About dialog and licence text

QString AppLocalizationsJa::aboutSection() const { return QStringLiteral("情報"); }
QString AppLocalizationsJa::releaseDateTitle() const { return QStringLiteral("リリース日"); }
// Marks a year as one of the Western calendar, since Japan also counts by imperial eras: 2024 is
// "西暦 2024" as well as Reiwa 6. The trailing space separates it from the year that follows.
QString AppLocalizationsJa::eraPrefix() const { return QStringLiteral("西暦 "); }
QString AppLocalizationsJa::createdByTitle() const { return QStringLiteral("作成者"); }
QString AppLocalizationsJa::licensesSection() const { return QStringLiteral("ライセンス"); }
QString AppLocalizationsJa::licenseNotAvailable() const { return QStringLiteral("ライセンス情報を読み込めませんでした。"); }
QString AppLocalizationsJa::featuresHeading() const { return QStringLiteral("機能:"); }
// The bullet is part of the text in this and the following feature lines, so they can be shown one
// below the other without list formatting. A new feature line needs its own bullet to match.
QString AppLocalizationsJa::featureSecureEntries() const { return QStringLiteral("• パスワード保護付きの安全な日記"); }
QString AppLocalizationsJa::featureRichText() const { return QStringLiteral("• 書式対応のリッチテキストエディター"); }
QString AppLocalizationsJa::featureCalendar() const { return QStringLiteral("• 月間カレンダーで簡単に移動"); }
QString AppLocalizationsJa::featureSearch() const { return QStringLiteral("• すべてのエントリーを検索"); }
QString AppLocalizationsJa::featureAttachments() const { return QStringLiteral("• ファイル添付に対応"); }
QString AppLocalizationsJa::featureThemes() const { return QStringLiteral("• ダーク/ライトテーマ対応"); }
QString AppLocalizationsJa::featureAutoLock() const { return QStringLiteral("• 無操作時の自動ロック"); }
QString AppLocalizationsJa::featureCrossPlatform() const { return QStringLiteral("• クロスプラットフォーム（Linux, Windows, macOS）"); }
QString AppLocalizationsJa::madeWithLove() const { return QStringLiteral("Korvent.App が ❤️ で作成"); }
QString AppLocalizationsJa::closeButton() const { return QStringLiteral("閉じる"); }
QString AppLocalizationsJa::thirdPartyHeading() const { return QStringLiteral("サードパーティ製ソフトウェア"); }
// Sends the reader to the settings section by its visible name, which has to equal what
// licensesSection() returns. Renaming that section without this sentence would point to a heading
// that does not exist.
QString AppLocalizationsJa::thirdPartyIntro() const { return QStringLiteral("Pennory は以下のフリーソフトウェアを利用しています。すべての告知は設定の「ライセンス」にあります。"); }
// The notice describes how Qt is used: unmodified, as shared libraries of the system, replaceable
// by the user's own build. It is true just for a build made that way, so static linking or a
// patched Qt calls for a new text. The local licence path is the one of Debian-based systems;
// elsewhere the web address beside it serves.
QString AppLocalizationsJa::thirdPartyQt() const { return QStringLiteral("Qt 6 は GNU 劣等一般公衆利用許諾書 (LGPL) バージョン 3 の下で、システムの共有ライブラリを変更せずに使用しています。ご自身でビルドした Qt に置き換えることができます。ソースコードはディストリビューションのソースパッケージまたは https://download.qt.io から入手でき、ライセンス文は /usr/share/common-licenses/LGPL-3 または https://www.gnu.org/licenses/lgpl-3.0.html にあります。"); }
QString AppLocalizationsJa::publicDomain() const { return QStringLiteral("パブリックドメイン"); }
QString AppLocalizationsJa::thirdPartyFonts() const { return QStringLiteral("フォント: Noto CJK およびエディターが使用するその他のフォントは SIL Open Font License 1.1 でライセンスされています。"); }
QString AppLocalizationsJa::aboutQtButton() const { return QStringLiteral("Qt について"); }

// Calendar

QString AppLocalizationsJa::selectYearTitle() const { return QStringLiteral("年を選択"); }
QString AppLocalizationsJa::selectMonthTitle() const { return QStringLiteral("月を選択"); }
QString AppLocalizationsJa::previousYearTooltip() const { return QStringLiteral("前の年"); }
QString AppLocalizationsJa::nextYearTooltip() const { return QStringLiteral("次の年"); }
QString AppLocalizationsJa::previousMonthTooltip() const { return QStringLiteral("前の月"); }
QString AppLocalizationsJa::nextMonthTooltip() const { return QStringLiteral("次の月"); }

// Entry editor

QString AppLocalizationsJa::deleteEntryTooltip() const { return QStringLiteral("エントリーを削除"); }
QString AppLocalizationsJa::titleLabel() const { return QStringLiteral("タイトル"); }
QString AppLocalizationsJa::titleHint() const { return QStringLiteral("日記タイトルを入力"); }
QString AppLocalizationsJa::editorPlaceholder() const { return QStringLiteral("日記を書き始めましょう..."); }
QString AppLocalizationsJa::deleteEntryDialogTitle() const { return QStringLiteral("エントリー削除"); }
// Says that deletion cannot be undone, so the question has to come before the entry is removed,
// and an undo function would make the wording wrong.
QString AppLocalizationsJa::deleteEntryConfirmation() const { return QStringLiteral("このエントリーを削除しますか？この操作は元に戻せません。"); }
QString AppLocalizationsJa::deleteButton() const { return QStringLiteral("削除"); }

// Image embeds

QString AppLocalizationsJa::resizeImageTitle() const { return QStringLiteral("画像サイズ変更"); }
QString AppLocalizationsJa::imageWidth(int width) const {
    // arg() reads up to two digits after the percent sign, so the marker ends at the "p": 640
    // gives "幅: 640px". A digit placed directly after %1 would become part of the marker.
    return QStringLiteral("幅: %1px").arg(width);
}
// The note in brackets says that the height follows by itself and is not entered. The method does
// no scaling; the caller passes the finished value, and 480 gives "高さ: 480px（自動）".
QString AppLocalizationsJa::imageHeightAuto(int height) const {
    return QStringLiteral("高さ: %1px（自動）").arg(height);
}
QString AppLocalizationsJa::resetButton() const { return QStringLiteral("リセット"); }
QString AppLocalizationsJa::applyButton() const { return QStringLiteral("適用"); }

// Entry list

QString AppLocalizationsJa::noEntriesFound() const { return QStringLiteral("エントリーがありません"); }
QString AppLocalizationsJa::startWritingFirstEntry() const { return QStringLiteral("最初の日記を書いてみましょう！"); }
// The brackets set this placeholder apart from words the user actually wrote.
QString AppLocalizationsJa::noContent() const { return QStringLiteral("（内容なし）"); }
QString AppLocalizationsJa::searching() const { return QStringLiteral("検索中…"); }

// A store that cannot be used as it is

QString AppLocalizationsJa::preferencesUnreadable(const QString &file, const QString &reason) const {
    // Both values go into one arg() call, which replaces the markers in a single pass. With two
    // chained calls, a file name that itself contains "%2" would receive the reason in the middle
    // of the path. The order matters: the file is %1, the reason %2. The text also assures the
    // user that nothing was changed, so it has to be shown before anything is written.
    return QStringLiteral("設定ファイル %1 を読み取れません（%2）。何も変更していません。ファイルの権限を確認してから、もう一度起動してください。").arg(file, reason);
}
QString AppLocalizationsJa::damagedPreferencesKept(const QString &keptFile) const {
    return QStringLiteral("設定ファイルを読み取れなかったため、%1 として保存しました。").arg(keptFile);
}
// The advice to choose another folder is given in both cases. The hint about the key depends on
// whether a settings file was set aside, which the caller signals with a non-empty keptFile.
QString AppLocalizationsJa::folderHoldsOtherDiary(const QString &keptFile) const {
    const QString text = QStringLiteral("このフォルダには別の鍵でロックされた日記があります。別のフォルダを選んでください。");
    // A null string counts as empty too and yields the first sentence alone. arg() binds tighter
    // than +, so the path goes into the added sentence and the first is not searched for markers.
    // Japanese puts no space between sentences, hence the plain joining.
    return keptFile.isEmpty() ? text : text + QStringLiteral("その鍵は保存した設定ファイル %1 にあるかもしれません。").arg(keptFile);
}
// The sign of unreadable selects the message: below zero, for example -1, means that entries were
// lost but their number is unknown; zero means that all could be read; above zero it is the number
// lost. The path goes into all three texts without a test for empty, so a copy must have been kept
// before this is called.
QString AppLocalizationsJa::diaryDamaged(int unreadable, const QString &keptFile) const {
    if (unreadable < 0)
        return QStringLiteral("一部のエントリーを読み取れませんでした。破損したファイルのコピーを %1 として保存しました。").arg(keptFile);
    // Zero needs its own text because the file was damaged even though nothing was lost; the
    // counting sentence below would report "0 件" as unreadable.
    if (unreadable == 0)
        return QStringLiteral("日記ファイルが破損していましたが、すべてのエントリーを読み取れました。破損したファイルのコピーを %1 として保存しました。").arg(keptFile);
    // The two sentences are filled separately, so each has its own %1: 3 gives "3
    // 件のエントリーを読み取れませんでした。", followed by the sentence with the path. Merged into one literal, the
    // path would need %2.
    return QStringLiteral("%1 件のエントリーを読み取れませんでした。").arg(unreadable) +
           QStringLiteral("破損したファイルのコピーを %1 として保存しました。").arg(keptFile);
}
QString AppLocalizationsJa::entriesUnreadable(int count) const {
    // There is no branch for zero, so the message makes sense from a count of one upwards. It
    // promises that the unreadable entries stay in the file untouched and that their days open
    // empty; code that overwrote or dropped them would break that promise.
    return QStringLiteral("%1 件のエントリーを読み取れませんでした。Pennory の外で変更された可能性があります。ファイルにはそのまま保存され、その日は空の状態で開きます。").arg(count);
}
QString AppLocalizationsJa::dayUnreadable() const {
    // The counterpart of entriesUnreadable() for the day on view. It goes further by saying that
    // new text written here is stored separately, so saving must not replace the unreadable entry.
    return QStringLiteral("この日のエントリーを読み取れませんでした。Pennory の外で変更された可能性があります。ファイルにはそのまま保存され、ここに書いた内容は別に保存されます。");
}
QString AppLocalizationsJa::closeUnsavedTitle() const {
    return QStringLiteral("エントリーは保存されていません");
}
QString AppLocalizationsJa::closeUnsavedText() const {
    // Limits the loss to what was written since the last successful save; earlier saved text is
    // not described as lost. It speaks of a save that has already failed, so it does not suit a
    // close with changes that nobody has tried to save yet.
    return QStringLiteral("開いているエントリーを保存できませんでした。今 Pennory を閉じると、最後の保存以降に書いた内容は失われます。");
}
QString AppLocalizationsJa::keepOpenButton() const {
    // The answer that loses nothing, since the entry stays open and saving can be tried again.
    return QStringLiteral("開いたままにする");
}
QString AppLocalizationsJa::closeWithoutSavingButton() const {
    // The label spells out the consequence instead of a bare yes or no, so the choice stays clear
    // even to someone who skips the text above it.
    return QStringLiteral("保存せずに閉じる");
}
// clang-format on
