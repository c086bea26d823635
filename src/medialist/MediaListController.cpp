#include "medialist/MediaListController.h"

#include "app/AppServices.h"
#include "platform/ListView.h"

MediaListController::MediaListController(const MediaListWidgets& widgets, AppServices& services,
                                         QObject* parent)
    : QObject(parent), m_widgets(widgets), m_services(services) {}

void MediaListController::CorrelateListviewsWrapper() {
    m_widgets.ListView2->clearItems();
    m_widgets.ListView2->addItems(m_widgets.ListView1->texts());
}
