/*
 * Keeps the current progress in one global; each Scope saves the previous one and restores it, so
 * scopes nest.
 */
#include "TPublishProgress.h"

namespace {
TPublishProgress *g_current = nullptr;
}

TPublishProgress *TPublishProgress::Current()
{
    return g_current;
}

TPublishProgress::Scope::Scope(TPublishProgress *progress)
    : m_previous(g_current)
{
    g_current = progress;
}

TPublishProgress::Scope::~Scope()
{
    g_current = m_previous;
}
