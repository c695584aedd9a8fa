<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>About</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizations.cpp" line="+221"/>
        <source>About</source>
        <translation>情報</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Release Date</source>
        <translation>リリース日</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>AD </source>
        <translation>西暦 </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Created by</source>
        <translation>作成者</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Licenses</source>
        <translation>ライセンス</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>License information not available.</source>
        <translation>ライセンス情報を読み込めませんでした。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Features:</source>
        <translation>機能:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>• Secure diary entries with password protection</source>
        <translation>• パスワード保護付きの安全な日記</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>• Rich text editor with formatting support</source>
        <translation>• 書式対応のリッチテキストエディター</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>• Monthly calendar view for easy navigation</source>
        <translation>• 月間カレンダーで簡単に移動</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>• Search through all your entries</source>
        <translation>• すべてのエントリーを検索</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>• File attachments support</source>
        <translation>• ファイル添付に対応</translation>
    </message>
    <message>
        <location line="+134"/>
        <source>• Pictures in your entries</source>
        <translation>• 日記に写真を入れられます</translation>
    </message>
    <message>
        <location line="-133"/>
        <source>• Dark/Light theme support</source>
        <translation>• ダーク/ライトテーマ対応</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>• Auto-lock after inactivity</source>
        <translation>• 無操作時の自動ロック</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>• Cross-platform (Linux, Windows, macOS)</source>
        <translation>• クロスプラットフォーム（Linux, Windows, macOS）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Made with ❤️ by Korvent.App</source>
        <translation>Korvent.App が ❤️ で作成</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Third-party software</source>
        <translation>サードパーティ製ソフトウェア</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pennory is built on the following free software. The full notices are in the Licenses section of the settings.</source>
        <translation>Pennory は以下のフリーソフトウェアを利用しています。すべての告知は設定の「ライセンス」にあります。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Qt 6 is used under the GNU Lesser General Public License version 3, as the unmodified shared libraries of your system. You may replace them with your own build of Qt. Its source code is available from your distribution&apos;s source packages or from https://download.qt.io, and the licence text is in /usr/share/common-licenses/LGPL-3 or at https://www.gnu.org/licenses/lgpl-3.0.html.</source>
        <translation>Qt 6 は GNU 劣等一般公衆利用許諾書 (LGPL) バージョン 3 の下で、システムの共有ライブラリを変更せずに使用しています。ご自身でビルドした Qt に置き換えることができます。ソースコードはディストリビューションのソースパッケージまたは https://download.qt.io から入手でき、ライセンス文は /usr/share/common-licenses/LGPL-3 または https://www.gnu.org/licenses/lgpl-3.0.html にあります。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>public domain</source>
        <translation>パブリックドメイン</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fonts: Noto CJK and the other fonts the editor uses are licensed under the SIL Open Font License 1.1.</source>
        <translation>フォント: Noto CJK およびエディターが使用するその他のフォントは SIL Open Font License 1.1 でライセンスされています。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>About Qt</source>
        <translation>Qt について</translation>
    </message>
</context>
<context>
    <name>Accessibility</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizationsAccessibility.cpp" line="+8"/>
        <source>Show password</source>
        <translation>パスワードを表示</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hide password</source>
        <translation>パスワードを隠す</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Clear search</source>
        <translation>検索をクリア</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Entry text</source>
        <translation>日記の本文</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Days</source>
        <translation>日付</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Entries</source>
        <translation>日記の一覧</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>has an entry</source>
        <translation>日記あり</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>today</source>
        <translation>今日</translation>
    </message>
</context>
<context>
    <name>Backups</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizationsBackups.cpp" line="+13"/>
        <source>Backups</source>
        <translation>バックアップ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Last backup: %1</source>
        <translation>最後のバックアップ: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No backup yet</source>
        <translation>まだバックアップはありません</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>After the first unlock of each day, Pennory writes a checked copy of the diary into the backup folder. It keeps the copies of the last %1 days, %2 weeks and %3 months. Each copy opens with the password the diary had when it was made.</source>
        <translation>Pennory は毎日最初のロック解除のあと、確認済みの日記のコピーをバックアップフォルダーに書き込みます。直近 %1 日、%2 週、%3 か月のコピーを保管します。各コピーは、作成されたときの日記のパスワードで開きます。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Backup folder</source>
        <translation>バックアップフォルダー</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Change…</source>
        <translation>変更…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Use the default folder</source>
        <translation>既定のフォルダーを使う</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copies to keep</source>
        <translation>保管するコピー</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Daily</source>
        <translation>日ごと</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Weekly</source>
        <translation>週ごと</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Monthly</source>
        <translation>月ごと</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Day</source>
        <translation>日付</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Entries</source>
        <translation>日記の数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>There are no backups in this folder yet.</source>
        <translation>このフォルダーにはまだバックアップがありません。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Reading the backups…</source>
        <translation>バックアップを読み込んでいます…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>unreadable</source>
        <translation>読み取れません</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Back up now…</source>
        <translation>今すぐバックアップ…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Choose where to put the copy</source>
        <translation>コピーの保存先を選んでください</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The diary was copied to %1</source>
        <translation>日記を %1 にコピーしました</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Restore…</source>
        <translation>復元…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Restore this backup?</source>
        <translation>このバックアップを復元しますか?</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The diary will be replaced by its copy of %1. The diary as it is now is first kept in the backup folder, so nothing is lost.</source>
        <translation>日記は %1 のコピーに置き換えられます。今の日記は先にバックアップフォルダーに保管されるので、失われるものはありません。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Restore</source>
        <translation>復元</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The backup of %1 was restored</source>
        <translation>%1 のバックアップを復元しました</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Could not back up the diary: %1</source>
        <translation>日記をバックアップできませんでした: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Could not restore the backup: %1</source>
        <translation>バックアップを復元できませんでした: %1</translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>A sound backup of the diary from %1 is there, with %n entries. Restoring it keeps the damaged file beside it.</source>
        <translation>
            <numerusform>%1 の正常な日記のバックアップがあります(日記 %n 件)。復元すると、壊れたファイルはそのそばに保管されます。</numerusform>
        </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Restore the backup</source>
        <translation>バックアップを復元</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The backup of %1 is now the diary. Enter the password it was made with to open it.</source>
        <translation>%1 のバックアップが日記になりました。作成したときのパスワードを入力して開いてください。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The copy of %1 was made under an earlier password. Type the password the diary had then to restore it; from then on that password opens the diary.</source>
        <translation>%1 のコピーは以前のパスワードで作成されました。復元するには、当時の日記のパスワードを入力してください。以後はそのパスワードで日記が開きます。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The password of that copy</source>
        <translation>そのコピーのパスワード</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1, %2 (before a restore)</source>
        <translation>%1 %2（復元前）</translation>
    </message>
</context>
<context>
    <name>Calendar</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizations.cpp" line="+4"/>
        <source>Select Year</source>
        <translation>年を選択</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Select Month</source>
        <translation>月を選択</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Previous year</source>
        <translation>前の年</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Next year</source>
        <translation>次の年</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Previous month</source>
        <translation>前の月</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Next month</source>
        <translation>次の月</translation>
    </message>
    <message>
        <location filename="../src/ui/widgets/ViewTexts.cpp" line="+6"/>
        <source>Calendar view</source>
        <translation>カレンダーの表示</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Month</source>
        <translation>月</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>2 weeks</source>
        <translation>2週間</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Week</source>
        <translation>週</translation>
    </message>
</context>
<context>
    <name>Editor</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizations.cpp" line="+4"/>
        <source>Delete entry</source>
        <translation>エントリーを削除</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Title</source>
        <translation>タイトル</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Enter diary entry title</source>
        <translation>日記タイトルを入力</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Start writing your diary entry...</source>
        <translation>日記を書き始めましょう...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete Entry</source>
        <translation>エントリー削除</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Are you sure you want to delete this entry? This action cannot be undone.</source>
        <translation>このエントリーを削除しますか？この操作は元に戻せません。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
</context>
<context>
    <name>EditorToolbar</name>
    <message>
        <location filename="../src/ui/widgets/editor/EditorTexts.cpp" line="+12"/>
        <source>Undo</source>
        <translation>元に戻す</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Redo</source>
        <translation>やり直し</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Font</source>
        <translation>フォント</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Default</source>
        <translation>デフォルト</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sans Serif</source>
        <translation>サンセリフ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Serif</source>
        <translation>セリフ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Monospace</source>
        <translation>等幅</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Font size</source>
        <translation>フォントサイズ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Small</source>
        <translation>小</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Normal</source>
        <translation>標準</translation>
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
        <translation>太字</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Italic</source>
        <translation>斜体</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Underline</source>
        <translation>下線</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Strikethrough</source>
        <translation>取り消し線</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Inline code</source>
        <translation>インラインコード</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Subscript</source>
        <translation>下付き文字</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Superscript</source>
        <translation>上付き文字</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Text color</source>
        <translation>文字色</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Background color</source>
        <translation>背景色</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Default color</source>
        <translation>デフォルトの色</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Custom…</source>
        <translation>カスタム…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Black</source>
        <translation>黒</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Grey</source>
        <translation>グレー</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Red</source>
        <translation>赤</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Orange</source>
        <translation>オレンジ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Yellow</source>
        <translation>黄</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Green</source>
        <translation>緑</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Teal</source>
        <translation>ティール</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Blue</source>
        <translation>青</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Purple</source>
        <translation>紫</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Pink</source>
        <translation>ピンク</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Clear formatting</source>
        <translation>書式をクリア</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Insert image</source>
        <translation>画像を挿入</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Heading style</source>
        <translation>見出しスタイル</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Normal text</source>
        <translation>標準テキスト</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Heading 1</source>
        <translation>見出し 1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Heading 2</source>
        <translation>見出し 2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Heading 3</source>
        <translation>見出し 3</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Numbered list</source>
        <translation>番号付きリスト</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bullet list</source>
        <translation>箇条書き</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Checklist</source>
        <translation>チェックリスト</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Code block</source>
        <translation>コードブロック</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Quote</source>
        <translation>引用</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Increase indent</source>
        <translation>インデントを増やす</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Decrease indent</source>
        <translation>インデントを減らす</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Find in document</source>
        <translation>ドキュメント内を検索</translation>
    </message>
</context>
<context>
    <name>EntryList</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizations.cpp" line="+16"/>
        <source>No entries found</source>
        <translation>エントリーがありません</translation>
    </message>
    <message numerus="yes">
        <location filename="../src/ui/widgets/ViewTexts.cpp" line="+1"/>
        <source>%n entries found</source>
        <translation>
            <numerusform>%n件の日記が見つかりました</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../src/core/l10n/AppLocalizations.cpp" line="+1"/>
        <source>Start writing your first diary entry!</source>
        <translation>最初の日記を書いてみましょう！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>(no content)</source>
        <translation>（内容なし）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Searching…</source>
        <translation>検索中…</translation>
    </message>
</context>
<context>
    <name>Errors</name>
    <message>
        <location line="-267"/>
        <source>AppLocalizations.delegate failed to load unsupported locale &quot;%1&quot;. This is likely an issue with the localizations generation tool. Please file an issue on GitHub with a reproducible sample app and the gen-l10n configuration that was used.</source>
        <translation>AppLocalizations.delegate はサポートされていないロケール &quot;%1&quot; を読み込めませんでした。ローカライズ生成ツールの問題である可能性があります。再現できるサンプルアプリと使用した gen-l10n の設定を添えて GitHub で報告してください。</translation>
    </message>
    <message>
        <location filename="../src/core/models/AppSettings.cpp" line="+39"/>
        <source>Settings key &quot;%1&quot; must be true or false</source>
        <translation>設定キー &quot;%1&quot; は true または false でなければなりません</translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+106"/>
        <source>Settings key &quot;%1&quot; must be a string</source>
        <translation>設定キー &quot;%1&quot; は文字列でなければなりません</translation>
    </message>
    <message>
        <location line="-97"/>
        <location line="+9"/>
        <source>Settings key &quot;%1&quot; must be a number</source>
        <translation>設定キー &quot;%1&quot; は数値でなければなりません</translation>
    </message>
    <message>
        <location line="+83"/>
        <location line="+30"/>
        <source>Settings must be a JSON object</source>
        <translation>設定は JSON オブジェクトでなければなりません</translation>
    </message>
    <message>
        <location filename="../src/core/models/DiaryEntry.cpp" line="+45"/>
        <source>Column &quot;%1&quot; is not a date-time text</source>
        <translation>列 &quot;%1&quot; が日時のテキストではありません</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Invalid date-time in &quot;%1&quot;: %2</source>
        <translation>&quot;%1&quot; の日時が無効です: %2</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Column &quot;id&quot; is not an integer</source>
        <translation>列 &quot;id&quot; が整数ではありません</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Column &quot;title&quot; is not a text</source>
        <translation>列 &quot;title&quot; がテキストではありません</translation>
    </message>
    <message>
        <location filename="../src/core/storage/DiaryLock.cpp" line="+45"/>
        <source>This diary is open in another Pennory window.</source>
        <translation>この日記は別の Pennory ウィンドウで開かれています。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The diary cannot be opened for writing: its folder does not allow changes.</source>
        <translation>日記を書き込み用に開けません: フォルダへの変更が許可されていません。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The diary cannot be opened: its lock file could not be made.</source>
        <translation>日記を開けません: ロックファイルを作成できませんでした。</translation>
    </message>
    <message>
        <location filename="../src/core/platform/PreferencesStore.cpp" line="+121"/>
        <source>The preferences file %1 is damaged (%2) and could not be moved aside</source>
        <translation>設定ファイル %1 が破損しており（%2）、別の場所に移せませんでした</translation>
    </message>
    <message>
        <location line="+21"/>
        <location filename="../src/core/storage/BackupFiles.cpp" line="+135"/>
        <location filename="../src/core/storage/DiaryBackup.cpp" line="+330"/>
        <location filename="../src/core/storage/DiarySalvage.cpp" line="+246"/>
        <source>Cannot remove %1</source>
        <translation>%1 を削除できません</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>Preference &quot;%1&quot; is not a string</source>
        <translation>設定 &quot;%1&quot; が文字列ではありません</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Preference &quot;%1&quot; is not a bool</source>
        <translation>設定 &quot;%1&quot; が真偽値ではありません</translation>
    </message>
    <message>
        <location line="+33"/>
        <location filename="../src/core/storage/BackupFiles.cpp" line="-70"/>
        <location line="+4"/>
        <location filename="../src/core/storage/DiaryStore.cpp" line="+109"/>
        <source>Cannot create the folder %1</source>
        <translation>フォルダ %1 を作成できません</translation>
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
        <translation>%1 に書き込めません: %2</translation>
    </message>
    <message>
        <location line="-10"/>
        <source>Cannot make %1 private to its owner</source>
        <translation>%1 を所有者専用にできません</translation>
    </message>
    <message>
        <location filename="../src/core/platform/PreferencesStore.h" line="+26"/>
        <source>Cannot read the preferences file %1: %2</source>
        <translation>設定ファイル %1 を読み取れません: %2</translation>
    </message>
    <message>
        <location filename="../src/core/state/AppLock.cpp" line="+33"/>
        <source>Could not open the diary: %1</source>
        <translation>日記を開けませんでした: %1</translation>
    </message>
    <message>
        <location filename="../src/core/state/AppLockPassword.cpp" line="+30"/>
        <location filename="../src/core/state/AppLockRekey.cpp" line="+46"/>
        <location filename="../src/core/state/AppState.cpp" line="+83"/>
        <location filename="../src/core/state/Backups.cpp" line="+24"/>
        <location filename="../src/core/state/FolderSwitch.cpp" line="+75"/>
        <source>The diary is locked; unlock it first.</source>
        <translation>日記はロックされています。先にロックを解除してください。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>This folder holds a diary locked with another key; choose another folder.</source>
        <translation>このフォルダには別の鍵でロックされた日記があります。別のフォルダを選んでください。</translation>
    </message>
    <message>
        <location filename="../src/core/state/FolderSwitch.cpp" line="-32"/>
        <location filename="../src/core/storage/BackupFiles.cpp" line="-32"/>
        <location filename="../src/core/storage/DiaryBackup.cpp" line="-2"/>
        <location filename="../src/core/storage/DiarySalvage.cpp" line="-67"/>
        <source>Cannot read %1: %2</source>
        <translation>%1 を読み取れません: %2</translation>
    </message>
    <message>
        <location filename="../src/core/state/Backups.cpp" line="+62"/>
        <source>The daily backup could not be written: %1</source>
        <translation>毎日のバックアップを書き込めませんでした: %1</translation>
    </message>
    <message>
        <location line="+43"/>
        <location filename="../src/core/state/FolderSwitch.cpp" line="+29"/>
        <source>No folder was given.</source>
        <translation>フォルダが指定されていません。</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>A backup is being restored; wait until it ends.</source>
        <translation>バックアップを復元しています。終わるまでお待ちください。</translation>
    </message>
    <message>
        <location line="+67"/>
        <source>The password does not open this backup.</source>
        <translation>このパスワードではこのバックアップを開けません。</translation>
    </message>
    <message>
        <location filename="../src/core/state/FolderSwitch.cpp" line="+40"/>
        <source>The diary was locked before the folder was read.</source>
        <translation>フォルダを読み取る前に日記がロックされました。</translation>
    </message>
    <message>
        <location filename="../src/core/state/Backups.cpp" line="-56"/>
        <location filename="../src/core/state/FolderSwitch.cpp" line="+31"/>
        <source>The open entry could not be saved.</source>
        <translation>開いているエントリーを保存できませんでした。</translation>
    </message>
    <message>
        <location filename="../src/core/state/EntryBook.cpp" line="+260"/>
        <source>The diary is locked: its key is not available, so nothing was written.</source>
        <translation>日記はロックされています: 鍵が利用できないため、何も書き込んでいません。</translation>
    </message>
    <message>
        <location filename="../src/core/storage/BackupFiles.cpp" line="-16"/>
        <location filename="../src/core/storage/DiarySalvage.cpp" line="-137"/>
        <source>Cannot flush %1: %2</source>
        <translation>%1 をディスクに書き出せません: %2</translation>
    </message>
    <message>
        <location filename="../src/core/storage/DiarySalvage.cpp" line="+115"/>
        <source>A row that was read is gone from the file</source>
        <translation>読み取った行がファイルから消えています</translation>
    </message>
    <message>
        <location line="+35"/>
        <location line="+9"/>
        <source>Cannot make the copy %1: %2</source>
        <translation>コピー %1 を作成できません: %2</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Cannot make a copy of %1: too many copies kept</source>
        <translation>%1 のコピーを作成できません: 保存されたコピーが多すぎます</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Cannot put the rebuilt diary in place of %1: %2</source>
        <translation>再構築した日記を %1 の代わりに置けません: %2</translation>
    </message>
    <message>
        <location filename="../src/core/storage/Sqlite.cpp" line="+28"/>
        <source>Cannot open database %1: %2</source>
        <translation>データベース %1 を開けません: %2</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Database statement failed: %1</source>
        <translation>データベースの処理に失敗しました: %1</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Cannot prepare statement</source>
        <translation>データベースの処理を準備できません</translation>
    </message>
    <message>
        <location line="+47"/>
        <location line="+7"/>
        <source>Cannot bind parameter %1</source>
        <translation>パラメーター %1 を設定できません</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Database statement failed</source>
        <translation>データベースの処理に失敗しました</translation>
    </message>
    <message>
        <location filename="../src/core/state/StoreFirst.cpp" line="+9"/>
        <source>The open entry could not be saved: %1</source>
        <translation>開いているエントリーを保存できませんでした: %1</translation>
    </message>
    <message>
        <location filename="../src/core/crypto/Base64.cpp" line="+110"/>
        <source>The text is not valid Base64.</source>
        <translation>テキストが有効な Base64 ではありません。</translation>
    </message>
    <message>
        <location filename="../src/core/crypto/DataEncryption.cpp" line="+22"/>
        <source>Invalid encrypted data format</source>
        <translation>暗号化データの形式が無効です</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Failed to decrypt data: %1</source>
        <translation>データを復号できませんでした: %1</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>The random source failed to produce an IV.</source>
        <translation>乱数源が IV を生成できませんでした。</translation>
    </message>
    <message>
        <location line="+9"/>
        <location filename="../src/core/crypto/MasterKeyManager.cpp" line="+81"/>
        <location filename="../src/core/crypto/PasswordEncryption.cpp" line="+17"/>
        <source>SHA-256 failed.</source>
        <translation>SHA-256 の計算に失敗しました。</translation>
    </message>
    <message>
        <location filename="../src/core/crypto/MasterKeyManager.cpp" line="-57"/>
        <source>The password does not open the stored master key.</source>
        <translation>このパスワードでは保存されたマスターキーを開けません。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The cryptography library could not be initialised.</source>
        <translation>暗号ライブラリを初期化できませんでした。</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Key derivation failed (not enough memory?).</source>
        <translation>鍵の導出に失敗しました（メモリ不足の可能性があります）。</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>SHA-256 is not available.</source>
        <translation>SHA-256 を利用できません。</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>The stored master key opens to %1 bytes instead of %2.</source>
        <translation>保存されたマスターキーを開くと %2 バイトではなく %1 バイトになります。</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The stored master key is damaged or of an unknown form.</source>
        <translation>保存されたマスターキーが破損しているか、不明な形式です。</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>The stored master key uses unsupported parameters (%1).</source>
        <translation>保存されたマスターキーはサポートされていないパラメーターを使用しています（%1）。</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>The stored password record is damaged.</source>
        <translation>保存されたパスワードの記録が破損しています。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The stored password record asks for an unsupported cost (%1).</source>
        <translation>保存されたパスワードの記録はサポートされていないコストを要求しています（%1）。</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>A master key must be %1 bytes.</source>
        <translation>マスターキーは %1 バイトでなければなりません。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Key derivation parameters out of bounds (m=%1, t=%2).</source>
        <translation>鍵の導出パラメーターが範囲外です（m=%1, t=%2）。</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>No wrapped master key was given.</source>
        <translation>ラップされたマスターキーが指定されていません。</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>The password could not be hashed (not enough memory?).</source>
        <translation>パスワードをハッシュ化できませんでした（メモリ不足の可能性があります）。</translation>
    </message>
    <message>
        <location filename="../src/core/crypto/RowTag.cpp" line="+21"/>
        <source>HMAC is not available.</source>
        <translation>HMAC を利用できません。</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>HKDF is not available.</source>
        <translation>HKDF を利用できません。</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>The row tag key could not be derived.</source>
        <translation>行タグの鍵を導出できませんでした。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>A row tag key must be %1 bytes.</source>
        <translation>行タグの鍵は %1 バイトでなければなりません。</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The row tag could not be set up.</source>
        <translation>行タグを準備できませんでした。</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>The row tag could not be computed.</source>
        <translation>行タグを計算できませんでした。</translation>
    </message>
    <message>
        <location filename="../src/core/crypto/TextCipher.cpp" line="+16"/>
        <source>Input data length must be a multiple of cipher&apos;s block size</source>
        <translation>入力データの長さは暗号のブロックサイズの倍数でなければなりません</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Invalid or corrupted pad block</source>
        <translation>パディングブロックが無効か破損しています</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Cipher key must be 16, 24 or 32 bytes, not %1.</source>
        <translation>暗号鍵は %1 バイトではなく、16、24、32 バイトのいずれかでなければなりません。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The AES-CTR cipher is not available.</source>
        <translation>AES-CTR 暗号を利用できません。</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Cipher IV must be 16 bytes, not %1.</source>
        <translation>暗号の IV は %1 バイトではなく 16 バイトでなければなりません。</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The cipher could not be initialised.</source>
        <translation>暗号を初期化できませんでした。</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The cipher failed.</source>
        <translation>暗号処理に失敗しました。</translation>
    </message>
    <message>
        <location filename="../src/core/state/AppLockKeys.cpp" line="+109"/>
        <source>The key of the open diary could not be read.</source>
        <translation>開いている日記の鍵を読み取れませんでした。</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>This folder holds no diary (diary.db).</source>
        <translation>このフォルダには日記 (diary.db) がありません。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>This diary.db does not carry its key: it opens only together with the preferences file it was set up with, copied to %1.</source>
        <translation>この diary.db には鍵が含まれていません。設定したときの設定ファイルを %1 にコピーした場合にのみ開けます。</translation>
    </message>
    <message>
        <location filename="../src/core/storage/DiaryBackup.cpp" line="-42"/>
        <source>The backup %1 did not pass its check: it is damaged or is not a copy of this diary.</source>
        <translation>バックアップ %1 は検査に合格しませんでした: 破損しているか、この日記のコピーではありません。</translation>
    </message>
    <message>
        <location filename="../src/core/state/AppState.cpp" line="+2"/>
        <source>The diary is changing places; wait until that has ended.</source>
        <translation>日記の場所を変更中です。終わるまでお待ちください。</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>The password did not open the chosen folder&apos;s diary.</source>
        <translation>このパスワードでは選んだフォルダーの日記を開けませんでした。</translation>
    </message>
    <message>
        <location filename="../src/core/exchange/DiaryExport.cpp" line="+29"/>
        <location filename="../src/core/exchange/HtmlExport.cpp" line="+369"/>
        <location line="+56"/>
        <location line="+8"/>
        <location line="+15"/>
        <location filename="../src/ui/exchange/PdfExport.cpp" line="+77"/>
        <source>Could not write %1: %2</source>
        <translation>%1 に書き込めませんでした: %2</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>%1 is there already and is not an empty folder; choose a new or empty folder.</source>
        <translation>%1 はすでにあり、空のフォルダーではありません。新しいフォルダーか空のフォルダーを選んでください。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The folder %1 does not exist.</source>
        <translation>フォルダー %1 がありません。</translation>
    </message>
</context>
<context>
    <name>Export</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizationsExport.cpp" line="+7"/>
        <source>Diary</source>
        <translation>日記</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Contents</source>
        <translation>目次</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Export…</source>
        <translation>エクスポート…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Write the diary out as Markdown, HTML or PDF</source>
        <translation>日記を Markdown、HTML、PDF に書き出します</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export the diary</source>
        <translation>日記をエクスポート</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Format</source>
        <translation>形式</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Markdown (a folder of files)</source>
        <translation>Markdown(ファイルのフォルダー)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>HTML (one file)</source>
        <translation>HTML(1 つのファイル)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PDF (one file)</source>
        <translation>PDF(1 つのファイル)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The whole diary</source>
        <translation>日記全体</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Only these days</source>
        <translation>この期間のみ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>From</source>
        <translation>開始</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Until</source>
        <translation>終了</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>New folder</source>
        <translation>新しいフォルダー</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Choose…</source>
        <translation>選択…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The exported files are not encrypted: anyone who can open them can read your diary. Keep them somewhere only you can reach. To go on, enter your password again.</source>
        <translation>書き出したファイルは暗号化されません。ファイルを開ける人は誰でも日記を読めます。自分だけがアクセスできる場所に保管してください。続けるには、パスワードをもう一度入力してください。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Export</source>
        <translation>エクスポート</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Exporting… %1 of %2</source>
        <translation>エクスポート中… %1 / %2</translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>Exported %n entries to %1.</source>
        <translation>
            <numerusform>%n 件の日記を %1 に書き出しました。</numerusform>
        </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The export was stopped; nothing was written.</source>
        <translation>エクスポートを中止しました。何も書き込まれていません。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export failed: </source>
        <translation>エクスポートに失敗しました: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The password does not open the diary.</source>
        <translation>このパスワードでは日記を開けません。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Password: </source>
        <translation>パスワード: </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>There is no terminal to ask for the password on; give it on standard input with --password-stdin.</source>
        <translation>パスワードを尋ねる端末がありません。--password-stdin を付けて標準入力から渡してください。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Unknown format &quot;%1&quot;: choose markdown, html or pdf.</source>
        <translation>不明な形式「%1」です。markdown、html、pdf のいずれかを選んでください。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&quot;%1&quot; is not a day: write it as YYYY-MM-DD.</source>
        <translation>「%1」は日付ではありません。YYYY-MM-DD の形で書いてください。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Say where to write the export with --to DIR.</source>
        <translation>書き出す場所を --to DIR で指定してください。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The first day comes after the last.</source>
        <translation>開始日が終了日より後です。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Unexpected argument &quot;%1&quot;.</source>
        <translation>予期しない引数「%1」です。</translation>
    </message>
</context>
<context>
    <name>FindBar</name>
    <message>
        <location filename="../src/ui/widgets/editor/EditorTexts.cpp" line="+1"/>
        <source>Find</source>
        <translation>検索</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Previous match</source>
        <translation>前の一致</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Next match</source>
        <translation>次の一致</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No matches</source>
        <translation>一致なし</translation>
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
        <translation>画像サイズ変更</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Width: %1px</source>
        <translation>幅: %1px</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Height: %1px (auto)</source>
        <translation>高さ: %1px（自動）</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reset</source>
        <translation>リセット</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Apply</source>
        <translation>適用</translation>
    </message>
</context>
<context>
    <name>ImageTexts</name>
    <message>
        <location filename="../src/ui/widgets/editor/ImageTexts.cpp" line="+20"/>
        <source>Insert Image</source>
        <translation>画像を挿入</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Choose File…</source>
        <translation>ファイルを選択…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Link</source>
        <translation>リンク</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Camera (unavailable)</source>
        <translation>カメラ（利用できません）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>https://…</source>
        <translation>https://…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Enter a link that starts with http:// or https://</source>
        <translation>http:// または https:// で始まるリンクを入力してください</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Insert</source>
        <translation>挿入</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Choose Image</source>
        <translation>画像を選択</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Images</source>
        <translation>画像</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The image could not be loaded.</source>
        <translation>画像を読み込めませんでした。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The embedded image data is damaged.</source>
        <translation>埋め込み画像のデータが壊れています。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The data is not an image.</source>
        <translation>画像のデータではありません。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The image file was not found.</source>
        <translation>画像ファイルが見つかりません。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The image file cannot be read.</source>
        <translation>画像ファイルを読み取れません。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Download failed</source>
        <translation>ダウンロードに失敗しました</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The image is larger than 20 MB.</source>
        <translation>画像が 20 MB を超えています。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The download took too long</source>
        <translation>ダウンロードがタイムアウトしました</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pictures from the web are not loaded, so no site learns that this entry was opened.</source>
        <translation>ウェブ上の画像は読み込まれていません。エントリーを開いたことがサイトに伝わることはありません。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Load pictures from %1</source>
        <translation>%1 の画像を読み込む</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Show remote pictures</source>
        <translation>リモート画像を表示</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Picture from %1</source>
        <translation>%1 の画像</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Not shown: this entry&apos;s pictures would use more than 256 MB of memory.</source>
        <translation>表示していません：このエントリーの画像が 256 MB のメモリを超えるためです。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>LinkDialog</name>
    <message>
        <location filename="../src/ui/widgets/editor/EditorTexts.cpp" line="-11"/>
        <source>Link</source>
        <translation>リンク</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Address (leave empty to remove the link):</source>
        <translation>アドレス（空にするとリンクを解除）:</translation>
    </message>
</context>
<context>
    <name>MainScreen</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizations.cpp" line="-113"/>
        <source>Could not save the entry: </source>
        <translation>エントリーを保存できませんでした: </translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Search Results</source>
        <translation>検索結果</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Close search</source>
        <translation>検索を閉じる</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Search entries</source>
        <translation>エントリー検索</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Editor</source>
        <translation>エディター</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Jump to today</source>
        <translation>今日へ移動</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save entry</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Lock app</source>
        <translation>アプリをロック</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Entry saved!</source>
        <translation>保存しました！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Search entries...</source>
        <translation>エントリーを検索...</translation>
    </message>
</context>
<context>
    <name>PasswordScreen</name>
    <message>
        <location line="-38"/>
        <source>Enter your password to access your diary</source>
        <translation>日記にアクセスするにはパスワードを入力してください</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Enter your password</source>
        <translation>パスワードを入力</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unlock</source>
        <translation>ロック解除</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Please enter your password</source>
        <translation>パスワードを入力してください</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Incorrect password. Please try again.</source>
        <translation>パスワードが違います。もう一度お試しください。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Error verifying password: </source>
        <translation>パスワード確認エラー: </translation>
    </message>
</context>
<context>
    <name>Review</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizationsReview.cpp" line="+16"/>
        <source>On this day</source>
        <translation>過去のこの日</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1: %2</source>
        <comment>a year and an entry&apos;s text</comment>
        <translation>%1年: %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1: %2. %3</source>
        <comment>a year, an entry&apos;s title and its text</comment>
        <translation>%1年: %2。%3</translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n words</source>
        <translation>
            <numerusform>%n 語</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n characters</source>
        <translation>
            <numerusform>%n 文字</numerusform>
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
        <translation>1年の記録</translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>Current streak: %n days</source>
        <translation>
            <numerusform>現在の連続記録: %n日</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>Longest streak: %n days</source>
        <translation>
            <numerusform>最長の連続記録: %n日</numerusform>
        </translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1: nothing written</source>
        <translation>%1: 記録なし</translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%1: %n characters</source>
        <translation>
            <numerusform>%1: %n 文字</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizationsBackups.cpp" line="+2"/>
        <source>Open Another Diary</source>
        <translation>別の日記を開く</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>This folder holds another diary, with a password of its own. Type that password to open it in place of this one. This diary stays in its folder with its own password: choose its folder again to come back to it.</source>
        <translation>このフォルダーには、独自のパスワードを持つ別の日記があります。そのパスワードを入力すると、この日記の代わりに開きます。この日記は自分のパスワードのままフォルダーに残ります。戻るには、そのフォルダーをもう一度選んでください。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The diary in %1 is open</source>
        <translation>%1 の日記を開きました</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizations.cpp" line="+37"/>
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Support Pennory Shareware</source>
        <translation>Pennory シェアウェアを支援</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Help keep Pennory improving. Support it on Polar.</source>
        <translation>Pennory の継続開発を支援してください。Polarで支援できます。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Could not open support link.</source>
        <translation>支援リンクを開けませんでした。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Change Password</source>
        <translation>パスワード変更</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Update your app password</source>
        <translation>アプリのパスワードを更新</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Lock app after inactivity</source>
        <translation>無操作時にロック</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Load Remote Pictures</source>
        <translation>リモート画像を読み込む</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fetch the web pictures an entry links to whenever it opens</source>
        <translation>エントリーを開くたびにリンク先のウェブ画像を取得します</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Data</source>
        <translation>データ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Default location</source>
        <translation>既定の場所</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Clear All Data</source>
        <translation>すべてのデータを削除</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete all diary entries and settings</source>
        <translation>日記と設定をすべて削除します</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>This will permanently delete all your diary entries and settings. This action cannot be undone. Are you sure you want to continue?</source>
        <translation>日記と設定が完全に削除されます。この操作は元に戻せません。続行しますか？</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All data cleared successfully</source>
        <translation>すべてのデータを削除しました</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Error clearing data: </source>
        <translation>データ削除エラー: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Appearance</source>
        <translation>表示</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Choose app language</source>
        <translation>アプリの言語を選択</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>System default</source>
        <translation>システム既定</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>English</source>
        <translation>英語</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Korean</source>
        <translation>韓国語</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Japanese</source>
        <translation>日本語</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Chinese</source>
        <translation>中国語</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>New Password</source>
        <translation>新しいパスワード</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Enter new password</source>
        <translation>新しいパスワードを入力</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Confirm New Password</source>
        <translation>新しいパスワード確認</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Confirm new password</source>
        <translation>新しいパスワードを再入力</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Change</source>
        <translation>変更</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Please enter a new password</source>
        <translation>新しいパスワードを入力してください</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Password changed successfully</source>
        <translation>パスワードを変更しました</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Error changing password: </source>
        <translation>パスワード変更エラー: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Current Password</source>
        <translation>現在のパスワード</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Enter current password</source>
        <translation>現在のパスワードを入力</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Current password is incorrect</source>
        <translation>現在のパスワードが正しくありません</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Re-enciphering entries: %1 of %2</source>
        <translation>日記を暗号化し直しています: %1 / %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Please enter your current password</source>
        <translation>現在のパスワードを入力してください</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Also re-encipher every entry under a new key</source>
        <translation>すべての日記を新しい鍵で暗号化し直す</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>This folder&apos;s diary.db is not a Pennory diary. Choose another folder.</source>
        <translation>このフォルダの diary.db は Pennory の日記ではありません。別のフォルダを選んでください。</translation>
    </message>
</context>
<context>
    <name>SetupScreen</name>
    <message>
        <location line="-73"/>
        <source>Diary Setup</source>
        <translation>日記のセットアップ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Let&apos;s set up your secure personal diary.</source>
        <translation>安全な個人日記を設定しましょう。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Enter a secure password</source>
        <translation>安全なパスワードを入力</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Confirm Password</source>
        <translation>パスワード確認</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Confirm your password</source>
        <translation>パスワードを再入力</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Data Storage</source>
        <translation>データ保存</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Select where to store your diary data</source>
        <translation>日記データの保存先を選択</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Browse</source>
        <translation>参照</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Preferences</source>
        <translation>設定</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Automatically lock the app after inactivity</source>
        <translation>無操作後に自動でロックします</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Complete Setup</source>
        <translation>セットアップ完了</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>This folder already holds a diary. Type its password to open it, or choose another folder for a new one.</source>
        <translation>このフォルダにはすでに日記があります。その日記のパスワードを入力して開くか、新しい日記を作るには別のフォルダを選んでください。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The password of that diary</source>
        <translation>その日記のパスワード</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Open This Diary</source>
        <translation>この日記を開く</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Please enter a password</source>
        <translation>パスワードを入力してください</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Please confirm your password</source>
        <translation>パスワード確認を入力してください</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Setup failed: </source>
        <translation>セットアップ失敗: </translation>
    </message>
</context>
<context>
    <name>Shared</name>
    <message>
        <location line="-53"/>
        <source>Pennory - 일기</source>
        <translation>日記</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Password must be at least 6 characters</source>
        <translation>パスワードは6文字以上必要です</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Passwords do not match</source>
        <translation>パスワードが一致しません</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Security</source>
        <translation>セキュリティ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Data Directory</source>
        <translation>データフォルダ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Dark Theme</source>
        <translation>ダークテーマ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Use dark theme for the interface</source>
        <translation>ダークテーマを使用</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>App Lock</source>
        <translation>アプリロック</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Error selecting directory: </source>
        <translation>フォルダ選択エラー: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Lock Timeout</source>
        <translation>ロックまでの時間</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Never (manual lock only)</source>
        <translation>しない（手動ロックのみ）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Never</source>
        <translation>しない</translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n minutes</source>
        <translation>
            <numerusform>%n分</numerusform>
        </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 min</source>
        <translation>%1分</translation>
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
        <translation>設定ファイル %1 を読み取れません（%2）。何も変更していません。ファイルの権限を確認してから、もう一度起動してください。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The settings file could not be read. It was kept as %1.</source>
        <translation>設定ファイルを読み取れなかったため、%1 として保存しました。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>This folder holds a diary locked with another key. Choose another folder.</source>
        <translation>このフォルダには別の鍵でロックされた日記があります。別のフォルダを選んでください。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>This folder holds a diary locked with another key. Choose another folder. Its key may be in the kept settings file %1.</source>
        <translation>このフォルダには別の鍵でロックされた日記があります。別のフォルダを選んでください。その鍵は保存した設定ファイル %1 にあるかもしれません。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Some entries could not be read. A copy of the damaged file was kept as %1.</source>
        <translation>一部のエントリーを読み取れませんでした。破損したファイルのコピーを %1 として保存しました。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The diary file was damaged, but every entry could be read. A copy of the damaged file was kept as %1.</source>
        <translation>日記ファイルが破損していましたが、すべてのエントリーを読み取れました。破損したファイルのコピーを %1 として保存しました。</translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n entries could not be read. A copy of the damaged file was kept as %1.</source>
        <translation>
            <numerusform>%n 件のエントリーを読み取れませんでした。破損したファイルのコピーを %1 として保存しました。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>%n entries could not be read: they may have been changed outside Pennory. They are kept in the file as they are, and their days open empty.</source>
        <translation>
            <numerusform>%n 件のエントリーを読み取れませんでした。Pennory の外で変更された可能性があります。ファイルにはそのまま保存され、その日は空の状態で開きます。</numerusform>
        </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>This day&apos;s entry could not be read: it may have been changed outside Pennory. It is kept in the file as it is, and what you write here is stored beside it.</source>
        <translation>この日のエントリーを読み取れませんでした。Pennory の外で変更された可能性があります。ファイルにはそのまま保存され、ここに書いた内容は別に保存されます。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The entry is not saved</source>
        <translation>エントリーは保存されていません</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The open entry could not be saved. If you close Pennory now, what you wrote since the last save is lost.</source>
        <translation>開いているエントリーを保存できませんでした。今 Pennory を閉じると、最後の保存以降に書いた内容は失われます。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Keep open</source>
        <translation>開いたままにする</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Close without saving</source>
        <translation>保存せずに閉じる</translation>
    </message>
</context>
</TS>
