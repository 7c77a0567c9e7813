/*
 * Holds one scene's segues and prototypes and makes its controller. When the scene has prototypes,
 * instantiate wraps the controller's view builder. After the builder runs, every table and
 * collection view in the new view tree gets the prototypes registered as reuse factories.
 */
#include "ui/UIStoryboardScene.h"

#include "ui/UICollectionView.h"
#include "ui/UITableView.h"
#include "ui/UIViewController.h"

namespace {

void installPrototypes(UIView& view, const std::vector<UIStoryboardScene::Prototype>& prototypes)
{
    auto table = dynamic_cast<UITableView*>(&view);
    auto collection = dynamic_cast<UICollectionView*>(&view);
    for (auto& prototype : prototypes) {
        // Table cell prototypes go to tables. Collection cells and supplementary views go to
        // collection views. Any other view receives none, but its subviews are still searched.
        if (table && prototype.forTables)
            table->reuseQueue().registerFactory(prototype.kind, prototype.identifier, prototype.make);
        else if (collection && !prototype.forTables)
            collection->reuseQueue().registerFactory(prototype.kind, prototype.identifier, prototype.make);
    }
    for (auto& child : std::vector(view.subviews()))
        installPrototypes(*child, prototypes);
}

} // namespace

UIStoryboardScene& UIStoryboardScene::segue(const std::string& identifier, const std::string& destination, UIStoryboardSegueKind kind)
{
    // A segue identifier declared again replaces the earlier segue without any report, unlike a
    // duplicate scene.
    m_segues[identifier] = Segue { destination, kind };
    return *this;
}

UIStoryboardScene& UIStoryboardScene::addPrototype(Prototype prototype)
{
    // The vector sits behind a shared pointer that every wrapped builder captures, so it outlives
    // this scene object.
    m_prototypes->push_back(std::move(prototype));
    return *this;
}

std::shared_ptr<UIViewController> UIStoryboardScene::instantiate() const
{
    auto controller = m_factory ? m_factory() : nullptr;
    // Without prototypes, the controller keeps its builder as it is.
    if (!controller || m_prototypes->empty())
        return controller;
    // The prototypes belong to the lists the view builder makes.
    controller->setViewBuilder([build = controller->viewBuilder(), prototypes = m_prototypes](UIViewController& loading,
                                   const std::shared_ptr<UIView>& root) {
        // The scene's own builder runs first so the lists exist. Then the prototypes are installed
        // on the loaded view.
        if (build)
            build(loading, root);
        if (auto view = loading.view())
            installPrototypes(*view, *prototypes);
    });
    return controller;
}

const UIStoryboardScene::Segue* UIStoryboardScene::segueWithIdentifier(const std::string& identifier) const
{
    auto it = m_segues.find(identifier);
    return it == m_segues.end() ? nullptr : &it->second;
}
