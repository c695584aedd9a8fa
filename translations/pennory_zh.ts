<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>About</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizations.cpp" line="+221"/>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Release Date</source>
        <translation>发布日期</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>AD </source>
        <translation>公元 </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Created by</source>
        <translation>作者</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Licenses</source>
        <translation>许可证</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>License information not available.</source>
        <translation>无法加载许可证信息。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Features:</source>
        <translation>功能：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>• Secure diary entries with password protection</source>
        <translation>• 使用密码保护的安全日记</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>• Rich text editor with formatting support</source>
        <translation>• 支持格式的富文本编辑器</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>• Monthly calendar view for easy navigation</source>
        <translation>• 月历视图，便于导航</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>• Search through all your entries</source>
        <translation>• 搜索所有条目</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>• File attachments support</source>
        <translation>• 支持文件附件</translation>
    </message>
    <message>
        <location line="+134"/>
        <source>• Pictures in your entries</source>
        <translation>• 在日记中插入图片</translation>
    </message>
    <message>
        <location line="-133"/>
        <source>• Dark/Light theme support</source>
        <translation>• 支持深色/浅色主题</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>• Auto-lock after inactivity</source>
        <translation>• 空闲后自动锁定</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>• Cross-platform (Linux, Windows, macOS)</source>
        <translation>• 跨平台（Linux、Windows、macOS）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Made with ❤️ by Korvent.App</source>
        <translation>Korvent.App 用 ❤️ 制作</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Third-party software</source>
        <translation>第三方软件</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pennory is built on the following free software. The full notices are in the Licenses section of the settings.</source>
        <translation>Pennory 使用了以下自由软件。完整的声明见设置中的“许可证”部分。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Qt 6 is used under the GNU Lesser General Public License version 3, as the unmodified shared libraries of your system. You may replace them with your own build of Qt. Its source code is available from your distribution&apos;s source packages or from https://download.qt.io, and the licence text is in /usr/share/common-licenses/LGPL-3 or at https://www.gnu.org/licenses/lgpl-3.0.html.</source>
        <translation>Qt 6 依据 GNU 宽通用公共许可证（LGPL）第 3 版使用，采用系统中未经修改的共享库。您可以用自己构建的 Qt 替换它们。源代码可从发行版的源码包或 https://download.qt.io 获取，许可证全文位于 /usr/share/common-licenses/LGPL-3 或 https://www.gnu.org/licenses/lgpl-3.0.html。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>public domain</source>
        <translation>公有领域</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fonts: Noto CJK and the other fonts the editor uses are licensed under the SIL Open Font License 1.1.</source>
        <translation>字体：Noto CJK 及编辑器使用的其他字体依据 SIL 开放字体许可证 1.1 授权。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>About Qt</source>
        <translation>关于 Qt</translation>
    </message>
</context>
<context>
    <name>Accessibility</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizationsAccessibility.cpp" line="+8"/>
        <source>Show password</source>
        <translation>显示密码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hide password</source>
        <translation>隐藏密码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Clear search</source>
        <translation>清除搜索</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Entry text</source>
        <translation>日记正文</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Days</source>
        <translation>日期</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Entries</source>
        <translation>日记列表</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>has an entry</source>
        <translation>有日记</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>today</source>
        <translation>今天</translation>
    </message>
</context>
<context>
    <name>Backups</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizationsBackups.cpp" line="+13"/>
        <source>Backups</source>
        <translation>备份</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Last backup: %1</source>
        <translation>上次备份：%1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No backup yet</source>
        <translation>尚无备份</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>After the first unlock of each day, Pennory writes a checked copy of the diary into the backup folder. It keeps the copies of the last %1 days, %2 weeks and %3 months. Each copy opens with the password the diary had when it was made.</source>
        <translation>Pennory 会在每天首次解锁后，将经过检查的日记副本写入备份文件夹，并保留最近 %1 天、%2 周和 %3 个月的副本。每个副本都用创建时日记的密码打开。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Backup folder</source>
        <translation>备份文件夹</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Change…</source>
        <translation>更改…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Use the default folder</source>
        <translation>使用默认文件夹</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copies to keep</source>
        <translation>保留的副本</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Daily</source>
        <translation>每日</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Weekly</source>
        <translation>每周</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Monthly</source>
        <translation>每月</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Day</source>
        <translation>日期</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Entries</source>
        <translation>日记数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>There are no backups in this folder yet.</source>
        <translation>此文件夹中还没有备份。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Reading the backups…</source>
        <translation>正在读取备份…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>unreadable</source>
        <translation>无法读取</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Back up now…</source>
        <translation>立即备份…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Choose where to put the copy</source>
        <translation>选择副本的存放位置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The diary was copied to %1</source>
        <translation>日记已复制到 %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Restore…</source>
        <translation>恢复…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Restore this backup?</source>
        <translation>要恢复此备份吗？</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The diary will be replaced by its copy of %1. The diary as it is now is first kept in the backup folder, so nothing is lost.</source>
        <translation>日记将被替换为 %1 的副本。当前的日记会先保存在备份文件夹中，因此不会丢失任何内容。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Restore</source>
        <translation>恢复</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The backup of %1 was restored</source>
        <translation>已恢复 %1 的备份</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Could not back up the diary: %1</source>
        <translation>无法备份日记：%1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Could not restore the backup: %1</source>
        <translation>无法恢复备份：%1</translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>A sound backup of the diary from %1 is there, with %n entries. Restoring it keeps the damaged file beside it.</source>
        <translation>
            <numerusform>有一份 %1 的完好日记备份（%n 篇日记）。恢复时，损坏的文件会保留在旁边。</numerusform>
        </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Restore the backup</source>
        <translation>恢复备份</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The backup of %1 is now the diary. Enter the password it was made with to open it.</source>
        <translation>%1 的备份现已成为日记。请输入创建它时的密码以打开。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The copy of %1 was made under an earlier password. Type the password the diary had then to restore it; from then on that password opens the diary.</source>
        <translation>%1 的副本是用以前的密码创建的。要恢复它，请输入日记当时的密码；此后日记将用该密码打开。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The password of that copy</source>
        <translation>该副本的密码</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1, %2 (before a restore)</source>
        <translation>%1 %2（恢复前）</translation>
    </message>
</context>
<context>
    <name>Calendar</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizations.cpp" line="+4"/>
        <source>Select Year</source>
        <translation>选择年份</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Select Month</source>
        <translation>选择月份</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Previous year</source>
        <translation>上一年</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Next year</source>
        <translation>下一年</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Previous month</source>
        <translation>上个月</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Next month</source>
        <translation>下个月</translation>
    </message>
    <message>
        <location filename="../src/ui/widgets/ViewTexts.cpp" line="+6"/>
        <source>Calendar view</source>
        <translation>日历视图</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Month</source>
        <translation>月</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>2 weeks</source>
        <translation>两周</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Week</source>
        <translation>周</translation>
    </message>
</context>
<context>
    <name>Editor</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizations.cpp" line="+4"/>
        <source>Delete entry</source>
        <translation>删除条目</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Enter diary entry title</source>
        <translation>输入日记标题</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Start writing your diary entry...</source>
        <translation>开始写你的日记...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete Entry</source>
        <translation>删除条目</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Are you sure you want to delete this entry? This action cannot be undone.</source>
        <translation>确定要删除此条目吗？此操作无法撤销。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>EditorToolbar</name>
    <message>
        <location filename="../src/ui/widgets/editor/EditorTexts.cpp" line="+12"/>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Font</source>
        <translation>字体</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sans Serif</source>
        <translation>无衬线</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Serif</source>
        <translation>衬线</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Monospace</source>
        <translation>等宽</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Font size</source>
        <translation>字号</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Small</source>
        <translation>小</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Large</source>
        <translation>大</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Huge</source>
        <translation>特大</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bold</source>
        <translation>粗体</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Italic</source>
        <translation>斜体</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Underline</source>
        <translation>下划线</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Strikethrough</source>
        <translation>删除线</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Inline code</source>
        <translation>行内代码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Subscript</source>
        <translation>下标</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Superscript</source>
        <translation>上标</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Text color</source>
        <translation>文字颜色</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Background color</source>
        <translation>背景颜色</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Default color</source>
        <translation>默认颜色</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Custom…</source>
        <translation>自定义…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Black</source>
        <translation>黑色</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Grey</source>
        <translation>灰色</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Red</source>
        <translation>红色</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Orange</source>
        <translation>橙色</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Yellow</source>
        <translation>黄色</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Green</source>
        <translation>绿色</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Teal</source>
        <translation>青色</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Blue</source>
        <translation>蓝色</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Purple</source>
        <translation>紫色</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Pink</source>
        <translation>粉色</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Clear formatting</source>
        <translation>清除格式</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Insert image</source>
        <translation>插入图片</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Heading style</source>
        <translation>标题样式</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Normal text</source>
        <translation>正文</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Heading 1</source>
        <translation>标题 1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Heading 2</source>
        <translation>标题 2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Heading 3</source>
        <translation>标题 3</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Numbered list</source>
        <translation>编号列表</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bullet list</source>
        <translation>项目符号列表</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Checklist</source>
        <translation>清单</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Code block</source>
        <translation>代码块</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Quote</source>
        <translation>引用</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Increase indent</source>
        <translation>增加缩进</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Decrease indent</source>
        <translation>减少缩进</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Find in document</source>
        <translation>在文档中查找</translation>
    </message>
</context>
<context>
    <name>EntryList</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizations.cpp" line="+16"/>
        <source>No entries found</source>
        <translation>没有找到条目</translation>
    </message>
    <message numerus="yes">
        <location filename="../src/ui/widgets/ViewTexts.cpp" line="+1"/>
        <source>%n entries found</source>
        <translation>
            <numerusform>找到 %n 篇日记</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../src/core/l10n/AppLocalizations.cpp" line="+1"/>
        <source>Start writing your first diary entry!</source>
        <translation>开始写你的第一篇日记吧！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>(no content)</source>
        <translation>（无内容）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Searching…</source>
        <translation>正在搜索…</translation>
    </message>
</context>
<context>
    <name>Errors</name>
    <message>
        <location line="-267"/>
        <source>AppLocalizations.delegate failed to load unsupported locale &quot;%1&quot;. This is likely an issue with the localizations generation tool. Please file an issue on GitHub with a reproducible sample app and the gen-l10n configuration that was used.</source>
        <translation>AppLocalizations.delegate 无法加载不受支持的区域设置“%1”。这可能是本地化生成工具的问题。请在 GitHub 上提交问题，并附上可复现的示例应用和所用的 gen-l10n 配置。</translation>
    </message>
    <message>
        <location filename="../src/core/models/AppSettings.cpp" line="+39"/>
        <source>Settings key &quot;%1&quot; must be true or false</source>
        <translation>设置项“%1”必须是 true 或 false</translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+106"/>
        <source>Settings key &quot;%1&quot; must be a string</source>
        <translation>设置项“%1”必须是字符串</translation>
    </message>
    <message>
        <location line="-97"/>
        <location line="+9"/>
        <source>Settings key &quot;%1&quot; must be a number</source>
        <translation>设置项“%1”必须是数字</translation>
    </message>
    <message>
        <location line="+83"/>
        <location line="+30"/>
        <source>Settings must be a JSON object</source>
        <translation>设置必须是 JSON 对象</translation>
    </message>
    <message>
        <location filename="../src/core/models/DiaryEntry.cpp" line="+45"/>
        <source>Column &quot;%1&quot; is not a date-time text</source>
        <translation>列“%1”不是日期时间文本</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Invalid date-time in &quot;%1&quot;: %2</source>
        <translation>“%1”中的日期时间无效：%2</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Column &quot;id&quot; is not an integer</source>
        <translation>列“id”不是整数</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Column &quot;title&quot; is not a text</source>
        <translation>列“title”不是文本</translation>
    </message>
    <message>
        <location filename="../src/core/storage/DiaryLock.cpp" line="+45"/>
        <source>This diary is open in another Pennory window.</source>
        <translation>此日记已在另一个 Pennory 窗口中打开。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The diary cannot be opened for writing: its folder does not allow changes.</source>
        <translation>无法以写入方式打开日记：其文件夹不允许更改。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The diary cannot be opened: its lock file could not be made.</source>
        <translation>无法打开日记：无法创建其锁定文件。</translation>
    </message>
    <message>
        <location filename="../src/core/platform/PreferencesStore.cpp" line="+121"/>
        <source>The preferences file %1 is damaged (%2) and could not be moved aside</source>
        <translation>设置文件 %1 已损坏（%2），且无法移至别处</translation>
    </message>
    <message>
        <location line="+21"/>
        <location filename="../src/core/storage/BackupFiles.cpp" line="+135"/>
        <location filename="../src/core/storage/DiaryBackup.cpp" line="+330"/>
        <location filename="../src/core/storage/DiarySalvage.cpp" line="+246"/>
        <source>Cannot remove %1</source>
        <translation>无法删除 %1</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>Preference &quot;%1&quot; is not a string</source>
        <translation>设置“%1”不是字符串</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Preference &quot;%1&quot; is not a bool</source>
        <translation>设置“%1”不是布尔值</translation>
    </message>
    <message>
        <location line="+33"/>
        <location filename="../src/core/storage/BackupFiles.cpp" line="-70"/>
        <location line="+4"/>
        <location filename="../src/core/storage/DiaryStore.cpp" line="+109"/>
        <source>Cannot create the folder %1</source>
        <translation>无法创建文件夹 %1</translation>
    </message>
    <message>
        <location line="+17"/>
        <location line="+12"/>
        <location line="+3"/>
        <location filename="../src/core/storage/BackupFiles.cpp" line="+18"/>
        <location line="+14"/>
        <location line="+26"/>
        <location filename="../src/core/storage/DiaryBackup.cpp" line="-296"/>
        <location line="+14"/>
        <location line="+20"/>
        <source>Cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <location line="-10"/>
        <source>Cannot make %1 private to its owner</source>
        <translation>无法将 %1 设为仅所有者可访问</translation>
    </message>
    <message>
        <location filename="../src/core/platform/PreferencesStore.h" line="+26"/>
        <source>Cannot read the preferences file %1: %2</source>
        <translation>无法读取设置文件 %1：%2</translation>
    </message>
    <message>
        <location filename="../src/core/state/AppLock.cpp" line="+33"/>
        <source>Could not open the diary: %1</source>
        <translation>无法打开日记：%1</translation>
    </message>
    <message>
        <location filename="../src/core/state/AppLockPassword.cpp" line="+30"/>
        <location filename="../src/core/state/AppLockRekey.cpp" line="+46"/>
        <location filename="../src/core/state/AppState.cpp" line="+83"/>
        <location filename="../src/core/state/Backups.cpp" line="+24"/>
        <location filename="../src/core/state/FolderSwitch.cpp" line="+75"/>
        <source>The diary is locked; unlock it first.</source>
        <translation>日记已锁定，请先解锁。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>This folder holds a diary locked with another key; choose another folder.</source>
        <translation>此文件夹中有用其他密钥锁定的日记，请选择其他文件夹。</translation>
    </message>
    <message>
        <location filename="../src/core/state/FolderSwitch.cpp" line="-32"/>
        <location filename="../src/core/storage/BackupFiles.cpp" line="-32"/>
        <location filename="../src/core/storage/DiaryBackup.cpp" line="-2"/>
        <location filename="../src/core/storage/DiarySalvage.cpp" line="-67"/>
        <source>Cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <location filename="../src/core/state/Backups.cpp" line="+62"/>
        <source>The daily backup could not be written: %1</source>
        <translation>无法写入每日备份：%1</translation>
    </message>
    <message>
        <location line="+43"/>
        <location filename="../src/core/state/FolderSwitch.cpp" line="+29"/>
        <source>No folder was given.</source>
        <translation>未指定文件夹。</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>A backup is being restored; wait until it ends.</source>
        <translation>正在恢复备份，请等待其完成。</translation>
    </message>
    <message>
        <location line="+67"/>
        <source>The password does not open this backup.</source>
        <translation>此密码无法打开该备份。</translation>
    </message>
    <message>
        <location filename="../src/core/state/FolderSwitch.cpp" line="+40"/>
        <source>The diary was locked before the folder was read.</source>
        <translation>在读取文件夹之前日记已被锁定。</translation>
    </message>
    <message>
        <location filename="../src/core/state/Backups.cpp" line="-56"/>
        <location filename="../src/core/state/FolderSwitch.cpp" line="+31"/>
        <source>The open entry could not be saved.</source>
        <translation>无法保存当前打开的条目。</translation>
    </message>
    <message>
        <location filename="../src/core/state/EntryBook.cpp" line="+260"/>
        <source>The diary is locked: its key is not available, so nothing was written.</source>
        <translation>日记已锁定：密钥不可用，因此未写入任何内容。</translation>
    </message>
    <message>
        <location filename="../src/core/storage/BackupFiles.cpp" line="-16"/>
        <location filename="../src/core/storage/DiarySalvage.cpp" line="-137"/>
        <source>Cannot flush %1: %2</source>
        <translation>无法将 %1 写入磁盘：%2</translation>
    </message>
    <message>
        <location filename="../src/core/storage/DiarySalvage.cpp" line="+115"/>
        <source>A row that was read is gone from the file</source>
        <translation>已读取的行已从文件中消失</translation>
    </message>
    <message>
        <location line="+35"/>
        <location line="+9"/>
        <source>Cannot make the copy %1: %2</source>
        <translation>无法创建副本 %1：%2</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Cannot make a copy of %1: too many copies kept</source>
        <translation>无法创建 %1 的副本：保留的副本过多</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Cannot put the rebuilt diary in place of %1: %2</source>
        <translation>无法用重建的日记替换 %1：%2</translation>
    </message>
    <message>
        <location filename="../src/core/storage/Sqlite.cpp" line="+28"/>
        <source>Cannot open database %1: %2</source>
        <translation>无法打开数据库 %1：%2</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Database statement failed: %1</source>
        <translation>数据库语句执行失败：%1</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Cannot prepare statement</source>
        <translation>无法准备数据库语句</translation>
    </message>
    <message>
        <location line="+47"/>
        <location line="+7"/>
        <source>Cannot bind parameter %1</source>
        <translation>无法绑定参数 %1</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Database statement failed</source>
        <translation>数据库语句执行失败</translation>
    </message>
    <message>
        <location filename="../src/core/state/StoreFirst.cpp" line="+9"/>
        <source>The open entry could not be saved: %1</source>
        <translation>无法保存当前打开的条目：%1</translation>
    </message>
    <message>
        <location filename="../src/core/crypto/Base64.cpp" line="+110"/>
        <source>The text is not valid Base64.</source>
        <translation>文本不是有效的 Base64。</translation>
    </message>
    <message>
        <location filename="../src/core/crypto/DataEncryption.cpp" line="+22"/>
        <source>Invalid encrypted data format</source>
        <translation>加密数据格式无效</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Failed to decrypt data: %1</source>
        <translation>解密数据失败：%1</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>The random source failed to produce an IV.</source>
        <translation>随机源未能生成 IV。</translation>
    </message>
    <message>
        <location line="+9"/>
        <location filename="../src/core/crypto/MasterKeyManager.cpp" line="+81"/>
        <location filename="../src/core/crypto/PasswordEncryption.cpp" line="+17"/>
        <source>SHA-256 failed.</source>
        <translation>SHA-256 计算失败。</translation>
    </message>
    <message>
        <location filename="../src/core/crypto/MasterKeyManager.cpp" line="-57"/>
        <source>The password does not open the stored master key.</source>
        <translation>此密码无法打开已保存的主密钥。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The cryptography library could not be initialised.</source>
        <translation>无法初始化加密库。</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Key derivation failed (not enough memory?).</source>
        <translation>密钥派生失败（可能内存不足）。</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>SHA-256 is not available.</source>
        <translation>SHA-256 不可用。</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>The stored master key opens to %1 bytes instead of %2.</source>
        <translation>已保存的主密钥解开后为 %1 字节，而不是 %2 字节。</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The stored master key is damaged or of an unknown form.</source>
        <translation>已保存的主密钥已损坏或格式未知。</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>The stored master key uses unsupported parameters (%1).</source>
        <translation>已保存的主密钥使用了不受支持的参数（%1）。</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>The stored password record is damaged.</source>
        <translation>已保存的密码记录已损坏。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The stored password record asks for an unsupported cost (%1).</source>
        <translation>已保存的密码记录要求不受支持的开销（%1）。</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>A master key must be %1 bytes.</source>
        <translation>主密钥必须为 %1 字节。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Key derivation parameters out of bounds (m=%1, t=%2).</source>
        <translation>密钥派生参数超出范围（m=%1，t=%2）。</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>No wrapped master key was given.</source>
        <translation>未提供封装的主密钥。</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>The password could not be hashed (not enough memory?).</source>
        <translation>无法对密码进行哈希处理（可能内存不足）。</translation>
    </message>
    <message>
        <location filename="../src/core/crypto/RowTag.cpp" line="+21"/>
        <source>HMAC is not available.</source>
        <translation>HMAC 不可用。</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>HKDF is not available.</source>
        <translation>HKDF 不可用。</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>The row tag key could not be derived.</source>
        <translation>无法派生行标记密钥。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>A row tag key must be %1 bytes.</source>
        <translation>行标记密钥必须为 %1 字节。</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The row tag could not be set up.</source>
        <translation>无法设置行标记。</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>The row tag could not be computed.</source>
        <translation>无法计算行标记。</translation>
    </message>
    <message>
        <location filename="../src/core/crypto/TextCipher.cpp" line="+16"/>
        <source>Input data length must be a multiple of cipher&apos;s block size</source>
        <translation>输入数据长度必须是密码块大小的整数倍</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Invalid or corrupted pad block</source>
        <translation>填充块无效或已损坏</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Cipher key must be 16, 24 or 32 bytes, not %1.</source>
        <translation>密码密钥必须为 16、24 或 32 字节，而不是 %1 字节。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The AES-CTR cipher is not available.</source>
        <translation>AES-CTR 密码不可用。</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Cipher IV must be 16 bytes, not %1.</source>
        <translation>密码 IV 必须为 16 字节，而不是 %1 字节。</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The cipher could not be initialised.</source>
        <translation>无法初始化密码。</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The cipher failed.</source>
        <translation>密码运算失败。</translation>
    </message>
    <message>
        <location filename="../src/core/state/AppLockKeys.cpp" line="+109"/>
        <source>The key of the open diary could not be read.</source>
        <translation>无法读取已打开日记的密钥。</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>This folder holds no diary (diary.db).</source>
        <translation>此文件夹中没有日记（diary.db）。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>This diary.db does not carry its key: it opens only together with the preferences file it was set up with, copied to %1.</source>
        <translation>此 diary.db 不包含其密钥：只有将设置时使用的设置文件复制到 %1 后才能打开。</translation>
    </message>
    <message>
        <location filename="../src/core/storage/DiaryBackup.cpp" line="-42"/>
        <source>The backup %1 did not pass its check: it is damaged or is not a copy of this diary.</source>
        <translation>备份 %1 未通过检查：它已损坏，或不是此日记的副本。</translation>
    </message>
    <message>
        <location filename="../src/core/state/AppState.cpp" line="+2"/>
        <source>The diary is changing places; wait until that has ended.</source>
        <translation>日记正在更换位置，请等待完成。</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>The password did not open the chosen folder&apos;s diary.</source>
        <translation>此密码无法打开所选文件夹中的日记。</translation>
    </message>
    <message>
        <location filename="../src/core/exchange/DiaryExport.cpp" line="+29"/>
        <location filename="../src/core/exchange/HtmlExport.cpp" line="+369"/>
        <location line="+56"/>
        <location line="+8"/>
        <location line="+15"/>
        <location filename="../src/ui/exchange/PdfExport.cpp" line="+77"/>
        <source>Could not write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>%1 is there already and is not an empty folder; choose a new or empty folder.</source>
        <translation>%1 已存在且不是空文件夹；请选择新的或空的文件夹。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The folder %1 does not exist.</source>
        <translation>文件夹 %1 不存在。</translation>
    </message>
</context>
<context>
    <name>Export</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizationsExport.cpp" line="+7"/>
        <source>Diary</source>
        <translation>日记</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Contents</source>
        <translation>目录</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Export…</source>
        <translation>导出…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Write the diary out as Markdown, HTML or PDF</source>
        <translation>将日记导出为 Markdown、HTML 或 PDF</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export the diary</source>
        <translation>导出日记</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Format</source>
        <translation>格式</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Markdown (a folder of files)</source>
        <translation>Markdown（文件夹）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>HTML (one file)</source>
        <translation>HTML（单个文件）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PDF (one file)</source>
        <translation>PDF（单个文件）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The whole diary</source>
        <translation>整本日记</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Only these days</source>
        <translation>仅这些日期</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>From</source>
        <translation>从</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Until</source>
        <translation>到</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>New folder</source>
        <translation>新文件夹</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Choose…</source>
        <translation>选择…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The exported files are not encrypted: anyone who can open them can read your diary. Keep them somewhere only you can reach. To go on, enter your password again.</source>
        <translation>导出的文件不加密：任何能打开它们的人都能读到你的日记。请把它们放在只有你能访问的地方。要继续，请再次输入密码。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Exporting… %1 of %2</source>
        <translation>正在导出… 第 %1 个，共 %2 个</translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>Exported %n entries to %1.</source>
        <translation>
            <numerusform>已将 %n 篇日记导出到 %1。</numerusform>
        </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The export was stopped; nothing was written.</source>
        <translation>导出已停止，未写入任何内容。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export failed: </source>
        <translation>导出失败：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The password does not open the diary.</source>
        <translation>此密码无法打开日记。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Password: </source>
        <translation>密码：</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>There is no terminal to ask for the password on; give it on standard input with --password-stdin.</source>
        <translation>没有可以询问密码的终端；请使用 --password-stdin 从标准输入提供密码。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Unknown format &quot;%1&quot;: choose markdown, html or pdf.</source>
        <translation>未知格式“%1”：请选择 markdown、html 或 pdf。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&quot;%1&quot; is not a day: write it as YYYY-MM-DD.</source>
        <translation>“%1”不是日期：请写成 YYYY-MM-DD。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Say where to write the export with --to DIR.</source>
        <translation>请用 --to DIR 指定导出位置。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The first day comes after the last.</source>
        <translation>开始日期晚于结束日期。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Unexpected argument &quot;%1&quot;.</source>
        <translation>意外的参数“%1”。</translation>
    </message>
</context>
<context>
    <name>FindBar</name>
    <message>
        <location filename="../src/ui/widgets/editor/EditorTexts.cpp" line="+1"/>
        <source>Find</source>
        <translation>查找</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Previous match</source>
        <translation>上一个</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Next match</source>
        <translation>下一个</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No matches</source>
        <translation>无匹配</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 / %2</source>
        <translation>%1 / %2</translation>
    </message>
</context>
<context>
    <name>ImageEmbeds</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizations.cpp" line="+252"/>
        <source>Resize Image</source>
        <translation>调整图片大小</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Width: %1px</source>
        <translation>宽度：%1px</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Height: %1px (auto)</source>
        <translation>高度：%1px（自动）</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
</context>
<context>
    <name>ImageTexts</name>
    <message>
        <location filename="../src/ui/widgets/editor/ImageTexts.cpp" line="+20"/>
        <source>Insert Image</source>
        <translation>插入图片</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Choose File…</source>
        <translation>选择文件…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Link</source>
        <translation>链接</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Camera (unavailable)</source>
        <translation>相机（不可用）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>https://…</source>
        <translation>https://…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Enter a link that starts with http:// or https://</source>
        <translation>请输入以 http:// 或 https:// 开头的链接</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Insert</source>
        <translation>插入</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Choose Image</source>
        <translation>选择图片</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Images</source>
        <translation>图片</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The image could not be loaded.</source>
        <translation>无法加载图片。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The embedded image data is damaged.</source>
        <translation>嵌入的图片数据已损坏。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The data is not an image.</source>
        <translation>数据不是图片。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The image file was not found.</source>
        <translation>找不到图片文件。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The image file cannot be read.</source>
        <translation>无法读取图片文件。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Download failed</source>
        <translation>下载失败</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The image is larger than 20 MB.</source>
        <translation>图片超过 20 MB。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The download took too long</source>
        <translation>下载超时</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pictures from the web are not loaded, so no site learns that this entry was opened.</source>
        <translation>未加载网络图片，因此没有网站会得知此条目被打开。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Load pictures from %1</source>
        <translation>加载来自 %1 的图片</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Show remote pictures</source>
        <translation>显示远程图片</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Picture from %1</source>
        <translation>来自 %1 的图片</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Not shown: this entry&apos;s pictures would use more than 256 MB of memory.</source>
        <translation>未显示：此条目的图片将占用超过 256 MB 内存。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
</context>
<context>
    <name>LinkDialog</name>
    <message>
        <location filename="../src/ui/widgets/editor/EditorTexts.cpp" line="-11"/>
        <source>Link</source>
        <translation>链接</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Address (leave empty to remove the link):</source>
        <translation>地址（留空则移除链接）：</translation>
    </message>
</context>
<context>
    <name>MainScreen</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizations.cpp" line="-113"/>
        <source>Could not save the entry: </source>
        <translation>无法保存日记：</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Search Results</source>
        <translation>搜索结果</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Close search</source>
        <translation>关闭搜索</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Search entries</source>
        <translation>搜索条目</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Editor</source>
        <translation>编辑器</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Jump to today</source>
        <translation>跳转到今天</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save entry</source>
        <translation>保存条目</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Lock app</source>
        <translation>锁定应用</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Entry saved!</source>
        <translation>条目已保存！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Search entries...</source>
        <translation>搜索条目...</translation>
    </message>
</context>
<context>
    <name>PasswordScreen</name>
    <message>
        <location line="-38"/>
        <source>Enter your password to access your diary</source>
        <translation>请输入密码以访问日记</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Enter your password</source>
        <translation>输入你的密码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unlock</source>
        <translation>解锁</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Please enter your password</source>
        <translation>请输入密码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Incorrect password. Please try again.</source>
        <translation>密码错误，请重试。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Error verifying password: </source>
        <translation>验证密码时出错：</translation>
    </message>
</context>
<context>
    <name>Review</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizationsReview.cpp" line="+16"/>
        <source>On this day</source>
        <translation>往年今日</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1: %2</source>
        <comment>a year and an entry&apos;s text</comment>
        <translation>%1年：%2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1: %2. %3</source>
        <comment>a year, an entry&apos;s title and its text</comment>
        <translation>%1年：%2。%3</translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n words</source>
        <translation>
            <numerusform>%n 个词</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n characters</source>
        <translation>
            <numerusform>%n 个字符</numerusform>
        </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 · %2</source>
        <comment>word count and character count</comment>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Year at a glance</source>
        <translation>年度概览</translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>Current streak: %n days</source>
        <translation>
            <numerusform>当前连续：%n 天</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>Longest streak: %n days</source>
        <translation>
            <numerusform>最长连续：%n 天</numerusform>
        </translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1: nothing written</source>
        <translation>%1：未写</translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%1: %n characters</source>
        <translation>
            <numerusform>%1：%n 个字符</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizationsBackups.cpp" line="+2"/>
        <source>Open Another Diary</source>
        <translation>打开另一本日记</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>This folder holds another diary, with a password of its own. Type that password to open it in place of this one. This diary stays in its folder with its own password: choose its folder again to come back to it.</source>
        <translation>此文件夹中有另一本日记，它有自己的密码。输入该密码即可打开它来代替当前日记。当前日记仍以其自己的密码保留在原文件夹中：再次选择该文件夹即可返回。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The diary in %1 is open</source>
        <translation>%1 中的日记已打开</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizations.cpp" line="+37"/>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Support Pennory Shareware</source>
        <translation>支持 Pennory 共享软件</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Help keep Pennory improving. Support it on Polar.</source>
        <translation>帮助 Pennory 持续改进。点击前往 Polar 支持。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Could not open support link.</source>
        <translation>无法打开支持链接。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Change Password</source>
        <translation>修改密码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Update your app password</source>
        <translation>更新应用密码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Lock app after inactivity</source>
        <translation>空闲后锁定应用</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Load Remote Pictures</source>
        <translation>加载远程图片</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fetch the web pictures an entry links to whenever it opens</source>
        <translation>每次打开条目时获取其链接的网络图片</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Data</source>
        <translation>数据</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Default location</source>
        <translation>默认位置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Clear All Data</source>
        <translation>清除所有数据</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete all diary entries and settings</source>
        <translation>删除所有日记和设置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>This will permanently delete all your diary entries and settings. This action cannot be undone. Are you sure you want to continue?</source>
        <translation>这将永久删除所有日记和设置。此操作无法撤销。确定继续吗？</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All data cleared successfully</source>
        <translation>所有数据已清除</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Error clearing data: </source>
        <translation>清除数据时出错：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Appearance</source>
        <translation>外观</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Choose app language</source>
        <translation>选择应用语言</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>System default</source>
        <translation>跟随系统</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>English</source>
        <translation>英语</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Korean</source>
        <translation>韩语</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Japanese</source>
        <translation>日语</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Chinese</source>
        <translation>中文</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>New Password</source>
        <translation>新密码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Enter new password</source>
        <translation>输入新密码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Confirm New Password</source>
        <translation>确认新密码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Confirm new password</source>
        <translation>再次输入新密码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Change</source>
        <translation>更改</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Please enter a new password</source>
        <translation>请输入新密码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Password changed successfully</source>
        <translation>密码修改成功</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Error changing password: </source>
        <translation>修改密码时出错：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Current Password</source>
        <translation>当前密码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Enter current password</source>
        <translation>输入当前密码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Current password is incorrect</source>
        <translation>当前密码不正确</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Re-enciphering entries: %1 of %2</source>
        <translation>正在重新加密日记：%1 / %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Please enter your current password</source>
        <translation>请输入当前密码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Also re-encipher every entry under a new key</source>
        <translation>同时用新密钥重新加密所有日记</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>This folder&apos;s diary.db is not a Pennory diary. Choose another folder.</source>
        <translation>此文件夹中的 diary.db 不是 Pennory 日记。请选择其他文件夹。</translation>
    </message>
</context>
<context>
    <name>SetupScreen</name>
    <message>
        <location line="-73"/>
        <source>Diary Setup</source>
        <translation>日记设置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Let&apos;s set up your secure personal diary.</source>
        <translation>开始设置你的安全个人日记。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Enter a secure password</source>
        <translation>输入安全密码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Confirm Password</source>
        <translation>确认密码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Confirm your password</source>
        <translation>再次输入密码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Data Storage</source>
        <translation>数据存储</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Select where to store your diary data</source>
        <translation>选择日记数据保存位置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Browse</source>
        <translation>浏览</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Preferences</source>
        <translation>偏好设置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Automatically lock the app after inactivity</source>
        <translation>空闲后自动锁定应用</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Complete Setup</source>
        <translation>完成设置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>This folder already holds a diary. Type its password to open it, or choose another folder for a new one.</source>
        <translation>此文件夹中已有一本日记。输入它的密码即可打开，或选择其他文件夹来创建新日记。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The password of that diary</source>
        <translation>该日记的密码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Open This Diary</source>
        <translation>打开这本日记</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Please enter a password</source>
        <translation>请输入密码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Please confirm your password</source>
        <translation>请确认密码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Setup failed: </source>
        <translation>设置失败：</translation>
    </message>
</context>
<context>
    <name>Shared</name>
    <message>
        <location line="-53"/>
        <source>Pennory - 일기</source>
        <translation>日记</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Password must be at least 6 characters</source>
        <translation>密码至少需要 6 个字符</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Passwords do not match</source>
        <translation>两次输入的密码不一致</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Security</source>
        <translation>安全</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Data Directory</source>
        <translation>数据目录</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Dark Theme</source>
        <translation>深色主题</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Use dark theme for the interface</source>
        <translation>使用深色界面主题</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>App Lock</source>
        <translation>应用锁</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Error selecting directory: </source>
        <translation>选择目录出错：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Lock Timeout</source>
        <translation>锁定超时</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Never (manual lock only)</source>
        <translation>从不（仅手动锁定）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Never</source>
        <translation>从不</translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n minutes</source>
        <translation>
            <numerusform>%n 分钟</numerusform>
        </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 min</source>
        <translation>%1 分钟</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>60</source>
        <translation>60</translation>
    </message>
</context>
<context>
    <name>Storage</name>
    <message>
        <location line="+155"/>
        <source>Pennory cannot read its settings file %1 (%2). Nothing was changed. Check the file&apos;s permissions, then start Pennory again.</source>
        <translation>无法读取设置文件 %1（%2）。未做任何更改。请检查文件权限后重新启动 Pennory。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The settings file could not be read. It was kept as %1.</source>
        <translation>无法读取设置文件，已将其保存为 %1。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>This folder holds a diary locked with another key. Choose another folder.</source>
        <translation>此文件夹中有用其他密钥锁定的日记。请选择其他文件夹。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>This folder holds a diary locked with another key. Choose another folder. Its key may be in the kept settings file %1.</source>
        <translation>此文件夹中有用其他密钥锁定的日记。请选择其他文件夹。其密钥可能在保存的设置文件 %1 中。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Some entries could not be read. A copy of the damaged file was kept as %1.</source>
        <translation>部分条目无法读取。已将损坏文件的副本保存为 %1。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The diary file was damaged, but every entry could be read. A copy of the damaged file was kept as %1.</source>
        <translation>日记文件已损坏，但所有条目均已读取。已将损坏文件的副本保存为 %1。</translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n entries could not be read. A copy of the damaged file was kept as %1.</source>
        <translation>
            <numerusform>有 %n 个条目无法读取。已将损坏文件的副本保存为 %1。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>%n entries could not be read: they may have been changed outside Pennory. They are kept in the file as they are, and their days open empty.</source>
        <translation>
            <numerusform>有 %n 个条目无法读取，可能已在 Pennory 之外被更改。它们按原样保留在文件中，对应的日期以空白打开。</numerusform>
        </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>This day&apos;s entry could not be read: it may have been changed outside Pennory. It is kept in the file as it is, and what you write here is stored beside it.</source>
        <translation>无法读取这一天的条目，可能已在 Pennory 之外被更改。它按原样保留在文件中，在此写下的内容将另行保存。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The entry is not saved</source>
        <translation>条目尚未保存</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The open entry could not be saved. If you close Pennory now, what you wrote since the last save is lost.</source>
        <translation>无法保存当前打开的条目。如果现在关闭 Pennory，上次保存之后写下的内容将会丢失。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Keep open</source>
        <translation>保持打开</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Close without saving</source>
        <translation>不保存并关闭</translation>
    </message>
</context>
</TS>
