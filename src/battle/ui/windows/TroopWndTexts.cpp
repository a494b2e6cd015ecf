// The troop panel's captions and hints.

#include "battle/ui/windows/TroopWndParts.h"
#include "core/Sjis.h"

namespace troop_wnd {

// Builds the troop panel's captions and hints on the first call and returns the same constant
// object from then on; the function-local static makes the lambda run once even if threads race to
// it. Captions and hints are matched by position alone, so a reordering in one array must be
// repeated in its partner. The single list of command hints serves both caption sets: 手動 and 待機
// share the third hint. The arrays have fixed sizes, and leaving out an initialiser compiles but
// yields an empty string.
const Texts& TheTexts() {
  static const Texts texts = [] {
    Texts t;
    t.manual = {Sjis("自動"), Sjis("後退"), Sjis("手動"), Sjis("固定")};
    t.automatic = {Sjis("前進"), Sjis("後退"), Sjis("待機"), Sjis("固定")};
    t.commandHints = {
        Sjis("自動前進モードにします。\n敵に向かって前進し、適切な距離を取って戦います。"),
        Sjis("自動後退モードにします。\n敵から離れるように後退します。"),
        Sjis("手動モードにします。\n\n直操作できないセミオートユニット（黄色枠）は待機モードにし"
             "ます。"),
        Sjis("固定モードにします。\n敵が近くにいても一切動きません。")};
    t.formations = {Sjis("横列"), Sjis("密集"), Sjis("正方"), Sjis("陣形")};
    t.formationHints = {
        Sjis("横列陣形にします。"), Sjis("密集陣形にします。"), Sjis("正方陣形にします。"),
        Sjis("登録陣形にします。組み込まれたユニットのみ移動します。\n１、陣形に組み込みたいユ"
             "ニットを選択する。\n２、右ドラッグしながらマウスカーソルを陣形の軸にする位置に合わ"
             "せる。\n３、右ドラッグ中に「１キー」を押すと矢印を向きにした陣形が登録されます。")};
    t.kinds = {Sjis("標準"), Sjis("必殺"), Sjis("禁止"), Sjis("剣"), Sjis("弓"),
               Sjis("魔"),   Sjis("治"),   Sjis("復"),   Sjis("増"), Sjis("召")};
    t.kindHints = {Sjis("使用スキルの優先順位を標準にします"),
                   Sjis("標準にします。必殺技も自動的に使います"),
                   Sjis("攻撃を禁止します\n早く移動させたい時や敵から引き離したい時に使います"),
                   Sjis("接近攻撃スキルのみ使用します"),
                   Sjis("遠距離攻撃スキルのみ使用します"),
                   Sjis("攻撃魔法スキルのみ使用します"),
                   Sjis("ＨＰ回復スキルのみ使用します"),
                   Sjis("状態異常回復スキルのみ使用します"),
                   Sjis("能力ＵＰスキルのみ使用します"),
                   Sjis("召喚スキルのみ使用します")};
    t.close = Sjis("部隊選択をクリアします");
    t.retreat = Sjis("部隊を退却させます");
    t.retreatLabel = Sjis("退却");
    t.retreatQuestion = Sjis("選択部隊を退却させますか？");
    return t;
  }();
  return texts;
}

}  // namespace troop_wnd
