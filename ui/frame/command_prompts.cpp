/*
 * Looks up the fixed status texts of menu commands by id and puts them on the matching Qt actions.
 * The prompt and tip getters share one table search and one splitting step, and differ only in
 * which half of the entry they ask for. An id missing from the table gives empty strings there and
 * leaves its action untouched. The texts go to actions that already exist, so the menus and tool
 * bars have to be built first.
 */
#include "ui/frame/command_prompts.h"

#include <QAction>
#include <QString>
#include <algorithm>

#include "platform/docview/mdi_frame_wnd.h"

namespace {

// In menu order: the custom menu, the File menu, the selection menu, then the Filter menu.
constexpr CommandStatusText statusTexts[] = {
    {33601,
     "ツールボックスの設定内容をカスタムメニューとカスタムツールに追加します。\nお気に入りに追加"},
    {33602, "カスタムメニューとカスタムツールの整理と変更を行います。\nお気に入りの整理"},
    {35043, "カラーマッチングシステムICCプロファイルの設定を行います。\nICCﾌﾟﾛﾌｧｲﾙ設定"},
    {33505,
     "指定した色域を含む部分を選択範囲にしたり、既存の選択範囲に加えたり引いたりします。\n色域指定"
     "選択"},
    {35059, "インデックスカラー（8ビットカラー）相当に変換します。\n減色処理"},
    {33407, "画像上の色の混合比を変更してカラーバランスを調整します。\nｶﾗｰﾊﾞﾗﾝｽ/明るさ･ｺﾝﾄﾗｽﾄ"},
    {33408, "明るさとコントラストを補正します。\n明るさ･ｺﾝﾄﾗｽﾄ"},
    {33422, "複数の同一画像が現れたような効果が得られます。\nﾐﾗｰｼﾞｭ"},
    {33423, "画像が流れて、速度感がある効果が得られます。\nﾓｰｼｮﾝﾌﾞﾗｰ"},
    {33424, "露光間ズームのような効果が得られます。\nｽﾞｰﾑ"},
    {33425, "フレアが現れたような効果が得られます。\n逆光"},
    {33426, "クロスフィルタのような効果が得られます。\nｸﾛｽ"},
    {33427,
     "現像のとき写真を意図的に短時間、光にさらして露光させたような効果が得られます。\nｿﾗﾘｾﾞｰｼｮﾝ"},
    {33460, "照明をあてたような効果を加えます。\n照明効果"},
    {33428, "エンボス（レリーフ）のような効果が得られます。\nｴﾝﾎﾞｽ"},
    {33429, "ドット状に散ったような効果が得られます。\n拡散"},
    {33430, "風が吹いて画像が流れたような効果が得られます。\n風"},
    {33433, "格子状にひっかいたような効果が得られます。\nﾋｯｶｸ"},
    {33434, "線で刻んだような効果が得られます。\n線描"},
    {33435, "しわをかけたような効果が得られます。\nしわ"},
    {33436, "選択範囲の境界線に陰影を付けます。\n陰影"},
    {33432, "立体的に尖らせたような効果が得られます。\n尖る"},
    {33465, "揺らいだように変形します。\n揺らぎ"},
    {33459, "万華鏡で見たような効果が得られます。\n万華鏡"},
    {35162, "万華鏡で見たような効果が得られます。\n万華鏡2"},
    {33461, "線状や三角形、四角形上にグラデーションをかけます。\nﾗｲﾝｸﾞﾗﾃﾞｰｼｮﾝ"},
    {33466, "元画像を縮小・回転して並べます。\n絵を敷き詰める"},
    {35147, "滲んだような効果が得られます。\n滲み"},
    {35149, "極座標と直交座標の相互変換を行います。\n極座標変換"},
    {35150, "指定した角度と縮小比率で重ね書きします。\n回転縮小ｺﾋﾟｰ"},
    {35152, "曲線状に歪ませてうねったように変形します。\nうねり"},
    {35155, "複数の波紋が重なった効果が得られます。\nさざ波"},
    {35160, "輝いているネオンのような効果が得られます。\nﾈｵﾝﾗｲﾄ"},
    {35161, "金属のような効果が得られます。\nﾒﾀﾘｯｸ"},
    {35165, "放射状のグラデーションをかけます。\n放射ｸﾞﾗﾃﾞｰｼｮﾝ"},
    {33431, "油絵で描いたような効果が得られます。\n油絵風"},
    {33469, "版画風のタッチで表現します。\n版画風"},
    {33457, "石膏像のようなタッチで白黒の階調で表現します。\n石膏風"},
    {33458, "ガラスを通して見たように変形します。\nｶﾞﾗｽ風"},
    {33464, "ちぎり絵のように表現します。\nちぎり絵風"},
    {33467, "ステンドグラスのように、各片に黒の縁取りをつけて表現します。\nｽﾃﾝﾄﾞｸﾞﾗｽ風"},
    {35145, "明るくしてパステル調にします。\nﾊﾟｽﾃﾙ"},
    {35151, "毛織絨毯のような効果が得られます。\n絨毯風"},
    {35154, "線で描画した効果が得られます。\nｽﾗｯｼｭ"},
    {35158, "ペンで描画したような効果が得られます。\nﾍﾟﾝ画風"},
    {33456, "球などの立体図形を画面上にばら撒いて、色や光をつけたような効果です。\n3Dｼﾞｵﾒﾄﾘ"},
    {35144, "石畳のような効果が得られます。\n石畳"},
    {35148, "透明な泡を画像の上に敷き詰めます。\nﾊﾞﾌﾞﾙ"},
    {35153, "ブラインドのようにスリット状に分割します。\nﾌﾞﾗｲﾝﾄﾞ"},
    {35156, "メッシュ（網目状）の効果が得られます。\nﾒｯｼｭ"},
    {35157, "半透明のセロファンを敷き詰めます。\nｾﾛﾌｧﾝ"},
    {35159, "放射の中心より遠くなるほど、ブロック状のモザイクになります。\n放射"},
    {33455, "縦、横に指定した量だけ移動して描画します。\nｽｸﾛｰﾙ"},
    {33462, "画像を用いて迷路を作ります。\n迷路"},
    {33468, "平行法や交差法で立体視ができるように加工します。\n裸眼立体視"},
    {33437, "画像を各種の曲面に変形します。\n曲面変形"},
};

const char* statusTextOf(uint32_t id) {
    // A linear search, because the table follows the menus and not the ids: 33602 is followed by
    // 35043 and then 33505, so a binary search would miss entries. If an id stood in it twice, the
    // first entry would win.
    const auto found =
        std::find_if(std::begin(statusTexts), std::end(statusTexts),
                     [id](const CommandStatusText& entry) { return entry.id == id; });
    // Null marks an id without a text, which lets callers tell it apart from an entry whose prompt
    // or tip is empty.
    return found == std::end(statusTexts) ? nullptr : found->text;
}

// One of the two lines of the command's text: 0 the status-bar prompt, 1 the tool tip.
QString statusTextPart(uint32_t id, int part) {
    const char* text = statusTextOf(id);
    if (!text) return {};
    const QString whole = QString::fromUtf8(text);
    // The first break decides, so a further one would stay inside the tip. For 33408 the prompt
    // ends before the break and the tip starts one character after it, leaving the break in
    // neither.
    const qsizetype lineBreak = whole.indexOf(QLatin1Char('\n'));
    // An entry without a break counts as a prompt only; its tip is empty.
    if (lineBreak < 0) return part == 0 ? whole : QString();
    return part == 0 ? whole.left(lineBreak) : whole.mid(lineBreak + 1);
}

}  // namespace

// The span views a constant array with static storage, so it stays valid for the whole run and
// needs no copy.
std::span<const CommandStatusText> commandStatusTexts() {
    return statusTexts;
}

QString commandPromptOf(uint32_t id) {
    return statusTextPart(id, 0);
}

QString commandTipOf(uint32_t id) {
    return statusTextPart(id, 1);
}

void applyCommandStatusTexts(QObject& root) {
    // The search goes through all levels of children but follows QObject parents: an action merely
    // added to a widget under root, with its parent elsewhere, is not found. Actions created later
    // need another call.
    for (QAction* action : root.findChildren<QAction*>()) {
        const uint32_t id = CMDIFrameWnd::commandOf(*action);
        // Skipping here keeps whatever tips the action already has; setting the empty results
        // would wipe them.
        if (!statusTextOf(id)) continue;
        action->setStatusTip(commandPromptOf(id));
        action->setToolTip(commandTipOf(id));
    }
}
