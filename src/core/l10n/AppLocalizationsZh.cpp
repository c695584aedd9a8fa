/*
 * Holds the interface wording in simplified Chinese. A call either returns a fixed literal or
 * inserts its arguments into one with arg, and nothing is stored between calls, so there is no
 * order to respect. Plain labels make up the bulk of the table; the branching is in the later
 * messages about damaged files, where an argument decides which sentences appear. The texts follow
 * Chinese typography: full-width punctuation without a space after it, and a space between Chinese
 * characters and Latin letters or digits. New or edited lines need the same treatment to look
 * consistent.
 */
#include "l10n/AppLocalizationsZh.h"

// The code names the language alone, without script or region. The characters used below are the
// simplified ones, so a traditional variant would need a table of its own.
AppLocalizationsZh::AppLocalizationsZh() : AppLocalizations(QStringLiteral("zh")) {}

// One text per line, as a table: kept out of automatic formatting.
// clang-format off

// Shared by several screens

QString AppLocalizationsZh::appTitle() const { return QStringLiteral("日记"); }
QString AppLocalizationsZh::errorDialogTitle() const { return QStringLiteral("错误"); }
QString AppLocalizationsZh::okButton() const { return QStringLiteral("确定"); }
QString AppLocalizationsZh::cancelButton() const { return QStringLiteral("取消"); }
QString AppLocalizationsZh::passwordLabel() const { return QStringLiteral("密码"); }
// The digit is fixed in the text, as in the Korean table, and must agree with the length that the
// password check demands.
QString AppLocalizationsZh::passwordTooShort() const { return QStringLiteral("密码至少需要 6 个字符"); }
QString AppLocalizationsZh::passwordsDoNotMatch() const { return QStringLiteral("两次输入的密码不一致"); }
QString AppLocalizationsZh::securitySection() const { return QStringLiteral("安全"); }
QString AppLocalizationsZh::dataDirectoryLabel() const { return QStringLiteral("数据目录"); }
QString AppLocalizationsZh::darkThemeTitle() const { return QStringLiteral("深色主题"); }
QString AppLocalizationsZh::darkThemeSubtitle() const { return QStringLiteral("使用深色界面主题"); }
// Names the feature, while lockAppTooltip turns the words round to 锁定应用 for the action. Chinese
// shows the difference that Korean hides, so the two must not be merged.
QString AppLocalizationsZh::appLockTitle() const { return QStringLiteral("应用锁"); }
QString AppLocalizationsZh::settingsTitle() const { return QStringLiteral("设置"); }
// The full-width colon already carries its own visual gap, so no space follows it as in the Korean
// text. A caller should append the cause directly and not add a separator of its own.
QString AppLocalizationsZh::errorSelectingDirectoryPrefix() const { return QStringLiteral("选择目录出错："); }
QString AppLocalizationsZh::lockTimeoutTitle() const { return QStringLiteral("锁定超时"); }
// The bracket explains that locking by hand still works; the short form below keeps just the first
// word.
QString AppLocalizationsZh::lockTimeoutNever() const { return QStringLiteral("从不（仅手动锁定）"); }
QString AppLocalizationsZh::lockTimeoutNeverShort() const { return QStringLiteral("从不"); }
// Chinese nouns have no plural, so 1 and 30 differ only in the digits: "1 分钟" and "30 分钟". The
// space before the unit is deliberate typography, not a separator that code relies on here.
QString AppLocalizationsZh::lockTimeoutMinutes(int minutes) const {
    // One form serves every count.
    return QStringLiteral("%1 分钟").arg(minutes);
}
// There is no shorter everyday wording for the unit, hence the same result as the long form.
QString AppLocalizationsZh::lockTimeoutMinutesShort(int minutes) const {
    return QStringLiteral("%1 分钟").arg(minutes);
}
// Literal text like its partner lockTimeoutRangeEnd; neither follows a change of the numeric range
// by itself.
QString AppLocalizationsZh::lockTimeoutRangeStart() const { return QStringLiteral("0"); }
QString AppLocalizationsZh::lockTimeoutRangeEnd() const { return QStringLiteral("60"); }

// Password screen

QString AppLocalizationsZh::passwordScreenPrompt() const { return QStringLiteral("请输入密码以访问日记"); }
QString AppLocalizationsZh::passwordScreenHint() const { return QStringLiteral("输入你的密码"); }
QString AppLocalizationsZh::unlockButton() const { return QStringLiteral("解锁"); }
QString AppLocalizationsZh::passwordScreenEmptyPassword() const { return QStringLiteral("请输入密码"); }
QString AppLocalizationsZh::incorrectPassword() const { return QStringLiteral("密码错误，请重试。"); }
QString AppLocalizationsZh::errorVerifyingPasswordPrefix() const { return QStringLiteral("验证密码时出错："); }

// Setup screen

QString AppLocalizationsZh::setupHeading() const { return QStringLiteral("日记设置"); }
QString AppLocalizationsZh::setupIntroduction() const { return QStringLiteral("开始设置你的安全个人日记。"); }
QString AppLocalizationsZh::setupPasswordHint() const { return QStringLiteral("输入安全密码"); }
QString AppLocalizationsZh::confirmPasswordLabel() const { return QStringLiteral("确认密码"); }
QString AppLocalizationsZh::setupConfirmPasswordHint() const { return QStringLiteral("再次输入密码"); }
QString AppLocalizationsZh::dataStorageSection() const { return QStringLiteral("数据存储"); }
QString AppLocalizationsZh::dataDirectoryHint() const { return QStringLiteral("选择日记数据保存位置"); }
QString AppLocalizationsZh::browseButton() const { return QStringLiteral("浏览"); }
QString AppLocalizationsZh::preferencesSection() const { return QStringLiteral("偏好设置"); }
QString AppLocalizationsZh::setupAppLockSubtitle() const { return QStringLiteral("空闲后自动锁定应用"); }
QString AppLocalizationsZh::completeSetupButton() const { return QStringLiteral("完成设置"); }
// Matches passwordScreenEmptyPassword word for word, yet belongs to the setup screen and is edited
// separately.
QString AppLocalizationsZh::setupEmptyPassword() const { return QStringLiteral("请输入密码"); }
QString AppLocalizationsZh::setupEmptyConfirmation() const { return QStringLiteral("请确认密码"); }
QString AppLocalizationsZh::setupFailedPrefix() const { return QStringLiteral("设置失败："); }
// Unlike the neighbouring prefix this one is about saving an entry and not about setup; both end
// in the full-width colon, ready for the cause.
QString AppLocalizationsZh::saveFailedPrefix() const { return QStringLiteral("无法保存日记："); }

// Main screen

QString AppLocalizationsZh::searchResultsTitle() const { return QStringLiteral("搜索结果"); }
QString AppLocalizationsZh::closeSearchTooltip() const { return QStringLiteral("关闭搜索"); }
QString AppLocalizationsZh::searchEntriesTooltip() const { return QStringLiteral("搜索条目"); }
QString AppLocalizationsZh::editorTooltip() const { return QStringLiteral("编辑器"); }
QString AppLocalizationsZh::jumpToTodayTooltip() const { return QStringLiteral("跳转到今天"); }
QString AppLocalizationsZh::saveEntryTooltip() const { return QStringLiteral("保存条目"); }
QString AppLocalizationsZh::lockAppTooltip() const { return QStringLiteral("锁定应用"); }
QString AppLocalizationsZh::entrySavedMessage() const { return QStringLiteral("条目已保存！"); }
QString AppLocalizationsZh::searchFieldHint() const { return QStringLiteral("搜索条目..."); }

// Settings screen

QString AppLocalizationsZh::backTooltip() const { return QStringLiteral("返回"); }
QString AppLocalizationsZh::supportBannerTitle() const { return QStringLiteral("支持 Pennory 共享软件"); }
QString AppLocalizationsZh::supportBannerText() const { return QStringLiteral("帮助 Pennory 持续改进。点击前往 Polar 支持。"); }
QString AppLocalizationsZh::supportLinkFailed() const { return QStringLiteral("无法打开支持链接。"); }
QString AppLocalizationsZh::changePasswordTitle() const { return QStringLiteral("修改密码"); }
QString AppLocalizationsZh::changePasswordSubtitle() const { return QStringLiteral("更新应用密码"); }
QString AppLocalizationsZh::settingsAppLockSubtitle() const { return QStringLiteral("空闲后锁定应用"); }
QString AppLocalizationsZh::remotePicturesTitle() const { return QStringLiteral("加载远程图片"); }
// The words 每次打开 say that fetching happens on each opening, which a user may weigh for privacy or
// data use. They need rewording if pictures are ever kept locally.
QString AppLocalizationsZh::remotePicturesSubtitle() const { return QStringLiteral("每次打开条目时获取其链接的网络图片"); }
QString AppLocalizationsZh::dataSection() const { return QStringLiteral("数据"); }
QString AppLocalizationsZh::defaultLocation() const { return QStringLiteral("默认位置"); }
QString AppLocalizationsZh::clearAllData() const { return QStringLiteral("清除所有数据"); }
QString AppLocalizationsZh::clearAllDataSubtitle() const { return QStringLiteral("删除所有日记和设置"); }
// Three short sentences: what is deleted, that it is final, and a question. The question at the
// end means that the accompanying buttons are read as yes or no.
QString AppLocalizationsZh::clearAllDataWarning() const { return QStringLiteral("这将永久删除所有日记和设置。此操作无法撤销。确定继续吗？"); }
QString AppLocalizationsZh::allDataCleared() const { return QStringLiteral("所有数据已清除"); }
QString AppLocalizationsZh::errorClearingDataPrefix() const { return QStringLiteral("清除数据时出错："); }
QString AppLocalizationsZh::appearanceSection() const { return QStringLiteral("外观"); }
QString AppLocalizationsZh::languageTitle() const { return QStringLiteral("语言"); }
QString AppLocalizationsZh::languageSubtitle() const { return QStringLiteral("选择应用语言"); }
QString AppLocalizationsZh::languageSystemDefault() const { return QStringLiteral("跟随系统"); }
// The language names are given in Chinese, so the list reads uniformly for a Chinese reader but
// changes its wording with the active language.
QString AppLocalizationsZh::languageEnglish() const { return QStringLiteral("英语"); }
QString AppLocalizationsZh::languageKorean() const { return QStringLiteral("韩语"); }
QString AppLocalizationsZh::languageJapanese() const { return QStringLiteral("日语"); }
QString AppLocalizationsZh::languageChinese() const { return QStringLiteral("中文"); }
QString AppLocalizationsZh::newPasswordLabel() const { return QStringLiteral("新密码"); }
QString AppLocalizationsZh::newPasswordHint() const { return QStringLiteral("输入新密码"); }
QString AppLocalizationsZh::confirmNewPasswordLabel() const { return QStringLiteral("确认新密码"); }
QString AppLocalizationsZh::confirmNewPasswordHint() const { return QStringLiteral("再次输入新密码"); }
QString AppLocalizationsZh::changeButton() const { return QStringLiteral("更改"); }
QString AppLocalizationsZh::emptyNewPassword() const { return QStringLiteral("请输入新密码"); }
QString AppLocalizationsZh::passwordChanged() const { return QStringLiteral("密码修改成功"); }
QString AppLocalizationsZh::errorChangingPasswordPrefix() const { return QStringLiteral("修改密码时出错："); }
QString AppLocalizationsZh::currentPasswordLabel() const { return QStringLiteral("当前密码"); }
QString AppLocalizationsZh::currentPasswordHint() const { return QStringLiteral("输入当前密码"); }
QString AppLocalizationsZh::currentPasswordIncorrect() const { return QStringLiteral("当前密码不正确"); }
QString AppLocalizationsZh::emptyCurrentPassword() const { return QStringLiteral("请输入当前密码"); }
QString AppLocalizationsZh::rekeyOption() const { return QStringLiteral("同时用新密钥重新加密所有日记"); }
// Here the finished part comes first, the reverse of the Korean sentence: done 3 and total 10 give
// "3 / 10". The chained calls are harmless because a number never contains a marker that the
// second call could pick up.
QString AppLocalizationsZh::rekeyProgress(int done, int total) const { return QStringLiteral("正在重新加密日记：%1 / %2").arg(done).arg(total); }
// Quotes the file name as it appears on disk. It is not translated and has to be kept equal to the
// real name.
QString AppLocalizationsZh::folderNotADiary() const { return QStringLiteral("此文件夹中的 diary.db 不是 Pennory 日记。请选择其他文件夹。"); }

// About dialog and licence text

QString AppLocalizationsZh::aboutSection() const { return QStringLiteral("关于"); }
QString AppLocalizationsZh::releaseDateTitle() const { return QStringLiteral("发布日期"); }
// The space at the end is an ordinary one and is needed, since a date with digits follows the era
// word: "公元 2025".
QString AppLocalizationsZh::eraPrefix() const { return QStringLiteral("公元 "); }
QString AppLocalizationsZh::createdByTitle() const { return QStringLiteral("作者"); }
QString AppLocalizationsZh::licensesSection() const { return QStringLiteral("许可证"); }
QString AppLocalizationsZh::licenseNotAvailable() const { return QStringLiteral("无法加载许可证信息。"); }
QString AppLocalizationsZh::featuresHeading() const { return QStringLiteral("功能："); }
// As in the other feature lines, the bullet is typed into the text, so the lines can be stacked as
// they are.
QString AppLocalizationsZh::featureSecureEntries() const { return QStringLiteral("• 使用密码保护的安全日记"); }
QString AppLocalizationsZh::featureRichText() const { return QStringLiteral("• 支持格式的富文本编辑器"); }
QString AppLocalizationsZh::featureCalendar() const { return QStringLiteral("• 月历视图，便于导航"); }
QString AppLocalizationsZh::featureSearch() const { return QStringLiteral("• 搜索所有条目"); }
QString AppLocalizationsZh::featureAttachments() const { return QStringLiteral("• 支持文件附件"); }
QString AppLocalizationsZh::featureThemes() const { return QStringLiteral("• 支持深色/浅色主题"); }
QString AppLocalizationsZh::featureAutoLock() const { return QStringLiteral("• 空闲后自动锁定"); }
// The system names are separated by the Chinese list comma 、 and stand in full-width brackets; an
// ordinary comma would look foreign in this line.
QString AppLocalizationsZh::featureCrossPlatform() const { return QStringLiteral("• 跨平台（Linux、Windows、macOS）"); }
QString AppLocalizationsZh::madeWithLove() const { return QStringLiteral("Korvent.App 用 ❤️ 制作"); }
QString AppLocalizationsZh::closeButton() const { return QStringLiteral("关闭"); }
QString AppLocalizationsZh::thirdPartyHeading() const { return QStringLiteral("第三方软件"); }
// The quoted word is the heading returned by licensesSection, and 设置 is the one from
// settingsTitle. Renaming either heading means editing this sentence too.
QString AppLocalizationsZh::thirdPartyIntro() const { return QStringLiteral("Pennory 使用了以下自由软件。完整的声明见设置中的“许可证”部分。"); }
// One unbroken literal without markers, to be shown unchanged and not passed through arg. The
// licence version, the file path and the addresses are plain text here, so nothing keeps them up
// to date automatically.
QString AppLocalizationsZh::thirdPartyQt() const { return QStringLiteral("Qt 6 依据 GNU 宽通用公共许可证（LGPL）第 3 版使用，采用系统中未经修改的共享库。您可以用自己构建的 Qt 替换它们。源代码可从发行版的源码包或 https://download.qt.io 获取，许可证全文位于 /usr/share/common-licenses/LGPL-3 或 https://www.gnu.org/licenses/lgpl-3.0.html。"); }
QString AppLocalizationsZh::publicDomain() const { return QStringLiteral("公有领域"); }
QString AppLocalizationsZh::thirdPartyFonts() const { return QStringLiteral("字体：Noto CJK 及编辑器使用的其他字体依据 SIL 开放字体许可证 1.1 授权。"); }
QString AppLocalizationsZh::aboutQtButton() const { return QStringLiteral("关于 Qt"); }

// Calendar

QString AppLocalizationsZh::selectYearTitle() const { return QStringLiteral("选择年份"); }
QString AppLocalizationsZh::selectMonthTitle() const { return QStringLiteral("选择月份"); }
QString AppLocalizationsZh::previousYearTooltip() const { return QStringLiteral("上一年"); }
QString AppLocalizationsZh::nextYearTooltip() const { return QStringLiteral("下一年"); }
// Months take the measure word 个 and years do not, which is why these two tooltips are built
// differently from the ones for the year.
QString AppLocalizationsZh::previousMonthTooltip() const { return QStringLiteral("上个月"); }
QString AppLocalizationsZh::nextMonthTooltip() const { return QStringLiteral("下个月"); }

// Entry editor

QString AppLocalizationsZh::deleteEntryTooltip() const { return QStringLiteral("删除条目"); }
QString AppLocalizationsZh::titleLabel() const { return QStringLiteral("标题"); }
QString AppLocalizationsZh::titleHint() const { return QStringLiteral("输入日记标题"); }
QString AppLocalizationsZh::editorPlaceholder() const { return QStringLiteral("开始写你的日记..."); }
QString AppLocalizationsZh::deleteEntryDialogTitle() const { return QStringLiteral("删除条目"); }
// Asks first and warns afterwards, and the answer is given by deleteButton or cancelButton; the
// verb 删除 is shared with the button so that question and answer match.
QString AppLocalizationsZh::deleteEntryConfirmation() const { return QStringLiteral("确定要删除此条目吗？此操作无法撤销。"); }
QString AppLocalizationsZh::deleteButton() const { return QStringLiteral("删除"); }

// Image embeds

QString AppLocalizationsZh::resizeImageTitle() const { return QStringLiteral("调整图片大小"); }
// The unit is part of the text, so the argument is a bare pixel count: 640 gives "宽度：640px".
QString AppLocalizationsZh::imageWidth(int width) const {
    return QStringLiteral("宽度：%1px").arg(width);
}
// Takes the height that goes with the chosen width; the bracket tells the user that it is not set
// by hand. 480 gives "高度：480px（自动）".
QString AppLocalizationsZh::imageHeightAuto(int height) const {
    return QStringLiteral("高度：%1px（自动）").arg(height);
}
QString AppLocalizationsZh::resetButton() const { return QStringLiteral("重置"); }
QString AppLocalizationsZh::applyButton() const { return QStringLiteral("应用"); }

// Entry list

QString AppLocalizationsZh::noEntriesFound() const { return QStringLiteral("没有找到条目"); }
QString AppLocalizationsZh::startWritingFirstEntry() const { return QStringLiteral("开始写你的第一篇日记吧！"); }
QString AppLocalizationsZh::noContent() const { return QStringLiteral("（无内容）"); }
// Uses the single ellipsis character, whereas searchFieldHint has three full stops, so a text
// search for one form misses the other.
QString AppLocalizationsZh::searching() const { return QStringLiteral("正在搜索…"); }

// A store that cannot be used as it is

QString AppLocalizationsZh::preferencesUnreadable(const QString &file, const QString &reason) const {
    // The path and the reason are inserted together, so marker-like characters in the path are
    // left as they are. The sentence also assures the user that nothing was changed, which holds
    // only if the caller has written nothing before showing it.
    return QStringLiteral("无法读取设置文件 %1（%2）。未做任何更改。请检查文件权限后重新启动 Pennory。").arg(file, reason);
}
// keptFile is inserted untested; an empty name would leave a gap before the full stop, so call
// this only when a kept file exists.
QString AppLocalizationsZh::damagedPreferencesKept(const QString &keptFile) const {
    return QStringLiteral("无法读取设置文件，已将其保存为 %1。").arg(keptFile);
}
QString AppLocalizationsZh::folderHoldsOtherDiary(const QString &keptFile) const {
    // The first sentence is complete in itself and serves both outcomes below.
    const QString text = QStringLiteral("此文件夹中有用其他密钥锁定的日记。请选择其他文件夹。");
    // Only the added sentence contains a marker, and it is filled before joining. It starts
    // without a space because Chinese sentences follow each other directly after the full-width
    // full stop.
    return keptFile.isEmpty() ? text : text + QStringLiteral("其密钥可能在保存的设置文件 %1 中。").arg(keptFile);
}
// Same rule as in the Korean version: below zero the number of lost entries is unknown, zero means
// that none was lost, above zero it is the number itself. Each branch ends by naming the copy of
// the damaged file.
QString AppLocalizationsZh::diaryDamaged(int unreadable, const QString &keptFile) const {
    // Tested first so that the placeholder value never reaches the sentence that prints a number.
    if (unreadable < 0)
        return QStringLiteral("部分条目无法读取。已将损坏文件的副本保存为 %1。").arg(keptFile);
    // Separates a damaged file with nothing missing from one with losses, so the user is not
    // alarmed by a count of 0.
    if (unreadable == 0)
        return QStringLiteral("日记文件已损坏，但所有条目均已读取。已将损坏文件的副本保存为 %1。").arg(keptFile);
    // Two texts are filled one by one because both call their marker %1. For 3 and a file named
    // copy.db the result is "有 3 个条目无法读取。已将损坏文件的副本保存为 copy.db。"
    return QStringLiteral("有 %1 个条目无法读取。").arg(unreadable) +
           QStringLiteral("已将损坏文件的副本保存为 %1。").arg(keptFile);
}
// The count is shown as given, with no wording for zero, so callers should have at least one
// unreadable entry to report.
QString AppLocalizationsZh::entriesUnreadable(int count) const {
    // Explains why the affected dates open empty although their entries still exist; without this
    // a user could take the blank day for a deletion.
    return QStringLiteral("有 %1 个条目无法读取，可能已在 Pennory 之外被更改。它们按原样保留在文件中，对应的日期以空白打开。").arg(count);
}
// The single-day counterpart of entriesUnreadable, worded for someone about to write on that day:
// the old entry is left alone and the new text is stored separately.
QString AppLocalizationsZh::dayUnreadable() const {
    return QStringLiteral("无法读取这一天的条目，可能已在 Pennory 之外被更改。它按原样保留在文件中，在此写下的内容将另行保存。");
}
QString AppLocalizationsZh::closeUnsavedTitle() const {
    return QStringLiteral("条目尚未保存");
}
// Names the open entry and the time of the last save as the limits of the loss. Earlier saved text
// is not affected, and the wording should keep that clear.
QString AppLocalizationsZh::closeUnsavedText() const {
    return QStringLiteral("无法保存当前打开的条目。如果现在关闭 Pennory，上次保存之后写下的内容将会丢失。");
}
// Describes staying in the program, so it must be wired to the choice that leaves the entry open
// for another attempt.
QString AppLocalizationsZh::keepOpenButton() const {
    return QStringLiteral("保持打开");
}
// Puts "without saving" before "close", so the loss is read first. It belongs to the choice that
// discards the unsaved text.
QString AppLocalizationsZh::closeWithoutSavingButton() const {
    return QStringLiteral("不保存并关闭");
}
// clang-format on
