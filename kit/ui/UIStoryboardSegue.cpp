/*
 * Performs the segue, animated. A modal segue presents the destination from the source. A push
 * segue pushes it onto the source's navigation controller, and reports a programming error if the
 * source has none.
 */
#include "ui/UIStoryboardSegue.h"

#include "ui/UINavigationController.h"
#include "ui/UIViewController.h"

void UIStoryboardSegue::perform()
{
    // If either controller is missing, the segue does nothing and reports nothing.
    if (!m_source || !m_destination)
        return;
    if (m_kind == UIStoryboardSegueKind::Modal) {
        m_source->presentViewController(m_destination, true);
        return;
    }
    auto navigation = m_source->navigationController();
    if (!navigation) {
        reportProgrammingError("Push segue '" + m_identifier + "': the source controller " + m_source->className() + " is not managed by a UINavigationController");
        return;
    }
    navigation->pushViewController(m_destination, true);
}
