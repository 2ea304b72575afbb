/*
 * Builds the phone's terms-of-service screen. A static terms string is wrapped by a static factory
 * in a read-only, grey-on-white text view. loadView lays that view under a back-only top bar. The
 * tablet screen uses the same factory, so both devices show the same text and font. navBackClick
 * pops this screen when it sits in a navigation controller, and does nothing otherwise.
 */
#include "member/TamvoServiceViewController.h"

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/NavigationController.h"
#include "kit/TextView.h"
#include "member/MemberTopBars.h"

const std::string& TamvoServiceViewController::termsText() {
    // A function-local static is built once, on the first call, and lives for the whole program,
    // so callers may keep the returned reference.
    static const std::string terms =
        "VYRK 商城服务条款\n\n"
        "一、总则\n"
        "欢迎您使用 VYRK 商城。您注册成为会员或使用本应用下单，即表示您已阅读并同意本条款。"
        "我们可能适时修改本条款，修改后的条款在应用内公布后生效。\n\n"
        "二、会员帐号\n"
        "1. 您应提供真实、准确的注册资料，并在资料变更时及时更新。\n"
        "2. 帐号和密码由您自行保管，因保管不善造成的损失由您承担；发现帐号被他人使用，请立即联系客服。\n"
        "3. 会员积分、消费券仅限本人帐号使用，不得转让或兑换现金。\n\n"
        "三、订单与价格\n"
        "1. 商品价格以您提交订单时页面显示的价格为准。\n"
        "2. "
        "订单提交后，我们会通过短信或应用消息通知您订单状态；库存不足时我们会与您联系并可取消订单，已付款项全"
        "额退还。\n"
        "3. 预订商品到货后按约定通知您付款或发货。\n\n"
        "四、配送与签收\n"
        "我们按您填写的收货地址配送。请您在签收时当面检查商品外包装及数量，如有问题可拒收并联系客服。\n\n"
        "五、退换货\n"
        "自签收之日起七日内，商品及包装完好且不影响再次销售的，可申请退货；十五日内出现性能故障的，可申请换货"
        "。"
        "退换货申请可在“我的订单”中提交。\n\n"
        "六、隐私保护\n"
        "我们仅为完成订单、配送和售后服务使用您的个人信息，不会向无关第三方出售或提供，法律法规另有规定的除外"
        "。\n\n"
        "七、其他\n"
        "本条款的解释、效力及纠纷解决均适用中华人民共和国法律。如有疑问，请拨打客服热线咨询。";
    return terms;
}

std::shared_ptr<kit::TextView> TamvoServiceViewController::makeTermsView(const gfx::Rect& frame) {
    auto text = std::make_shared<kit::TextView>(frame);
    text->setEditable(false);
    text->setFont(gfx::Font::system(15));
    text->setTextColor(*gfx::Color::fromHex("#5F5F5F"));
    text->setBackgroundColor(gfx::Color::white());
    text->setText(termsText());
    return text;
}

TamvoServiceViewController::TamvoServiceViewController() {
    setTitle(kTitle);
}

void TamvoServiceViewController::loadView() {
    kit::ViewController::loadView();
    auto& root = *view();
    root.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
    const gfx::Rect bounds = root.bounds();
    topBar_ = member_top_bars::phoneBackOnly(*this, kTitle);
    // The text view starts where the bar ends and takes the rest of the height. For example,
    // bounds of 320×480 with the bar ending at 64 give a 320×416 text view at y 64.
    const double top = topBar_->frame().maxY();
    mainTextView_ = makeTermsView({0, top, bounds.size.width, bounds.size.height - top});
    mainTextView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    root.addSubview(mainTextView_);
    // The bar is added after the text view so that it draws above it.
    root.addSubview(topBar_);
}

void TamvoServiceViewController::navBackClick(kit::Button&) {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
