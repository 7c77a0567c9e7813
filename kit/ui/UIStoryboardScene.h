#pragma once
// One scene of a storyboard: its identifier, how its controller is made (with its view builder),
// the segues that start from it, and the prototypes of the cells and supplementary views that
// the lists (tables, collection views) of its view dequeue by identifier:
//
//   storyboard.scene<QvOrderListViewController>("OrderEntry", buildOrderList)
//       .cellPrototype<OrderListTableViewCell>("OrderListCellIdentifier", layoutOrderCell)
//       .segue("DeliveryOrder", "DeliveryOrderViewController");
//   storyboard.scene<QvHomePageViewController>("QvHomePageViewController", buildHomePage)
//       .supplementaryViewPrototype<QvHomePageSection>(UICollectionElementKindSectionHeader, "header", layoutSection);
//
// A table cell prototype serves every table of the scene's view, a collection cell or
// supplementary view prototype every collection view, once the view builder has run.

#include "ui/UICollectionViewCell.h"
#include "ui/UIStoryboardSegue.h"
#include "ui/UITableViewCell.h"
#include "ui/UIView.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class UIViewController;

class UIStoryboardScene {
public:
    using Factory = std::function<std::shared_ptr<UIViewController>()>;
    struct Segue {
        std::string destination;
        UIStoryboardSegueKind kind { UIStoryboardSegueKind::Push };
    };
    struct Prototype {
        bool forTables { false };
        std::string kind; // empty for cells
        std::string identifier;
        std::function<std::shared_ptr<UIView>()> make;
    };

    UIStoryboardScene(std::string identifier, Factory factory)
        : m_identifier(std::move(identifier))
        , m_factory(std::move(factory))
    {
    }

    // Declares a segue from this scene to the scene `destination` of the same storyboard.
    UIStoryboardScene& segue(const std::string& identifier, const std::string& destination,
        UIStoryboardSegueKind kind = UIStoryboardSegueKind::Push);

    // A cell prototype: a T (a UITableViewCell or a UICollectionViewCell) that `layout` fills with
    // its subviews and outlets.
    template<typename T>
    UIStoryboardScene& cellPrototype(const std::string& identifier, std::type_identity_t<std::function<void(T&)>> layout = nullptr)
    {
        static_assert(std::is_base_of_v<UITableViewCell, T> || std::is_base_of_v<UICollectionViewCell, T>,
            "a cell prototype is a table or collection view cell");
        return addPrototype(Prototype { std::is_base_of_v<UITableViewCell, T>, {}, identifier, maker<T>(std::move(layout)) });
    }
    // A supplementary view prototype of a collection view (kind: UICollectionElementKindSectionHeader).
    template<typename T>
    UIStoryboardScene& supplementaryViewPrototype(const std::string& kind, const std::string& identifier,
        std::type_identity_t<std::function<void(T&)>> layout = nullptr)
    {
        static_assert(std::is_base_of_v<UICollectionReusableView, T>, "a supplementary view is a UICollectionReusableView");
        return addPrototype(Prototype { false, kind, identifier, maker<T>(std::move(layout)) });
    }

    const std::string& identifier() const { return m_identifier; }
    std::shared_ptr<UIViewController> instantiate() const;
    const Segue* segueWithIdentifier(const std::string& identifier) const;

private:
    template<typename T>
    static std::function<std::shared_ptr<UIView>()> maker(std::function<void(T&)> layout)
    {
        return [layout = std::move(layout)] {
            auto view = UIView::make<T>();
            if (layout)
                layout(*view);
            return std::static_pointer_cast<UIView>(view);
        };
    }
    UIStoryboardScene& addPrototype(Prototype prototype);

    std::string m_identifier;
    Factory m_factory;
    std::map<std::string, Segue> m_segues;
    std::shared_ptr<std::vector<Prototype>> m_prototypes { std::make_shared<std::vector<Prototype>>() };
};
