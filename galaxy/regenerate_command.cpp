// The three regenerate commands.
#include "ui/main_window.h"

void Orbitra::OnRegenerate25k(wxCommandEvent& event) {
    RegenerateDatabase(1);
    event.Skip();
}

void Orbitra::OnRegenerate10k(wxCommandEvent& event) {
    RegenerateDatabase(2);
    event.Skip();
}

void Orbitra::OnRegenerateSphere(wxCommandEvent& event) {
    RegenerateDatabase(3);
    event.Skip();
}

void Orbitra::RegenerateDatabase(int) {}
