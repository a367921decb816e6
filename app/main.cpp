/*
 * Supplies main(), which constructs OrbitraApp, opening the database before OnInit builds the
 * window.
 */
#include "app/orbitra_app.h"

wxIMPLEMENT_APP(OrbitraApp);
