// The popups of code below the views are the popup factory's.
#include "quarryDeal/interfaces/IPopups.h"
#include "quarryDeal/view/popups/BasePopup.h"
#include "quarryDeal/view/popups/PopupFactory.h"

namespace quarryDeal::interfaces {

namespace {

class FactoryPopups final : public IPopups {
public:
    std::shared_ptr<IPopup> openPopup(const std::string& name, const platform::Value& data,
                                      const std::string& layerName) override {
        return view::PopupFactory::instance().openPopup(name, data, layerName);
    }
};

}  // namespace

IPopups& popups() {
    static FactoryPopups shared;
    return shared;
}

}  // namespace quarryDeal::interfaces
