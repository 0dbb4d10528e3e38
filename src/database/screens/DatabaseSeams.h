#pragma once
// Connects the main window's address commands to the database screen.
struct ComposerSeams;
struct DatabaseScreenContext;
class QWidget;

// Return Address and Mailing Address open the screen to choose entries; Save
// opens it to add the envelope's address as a new entry.
void ConnectDatabaseScreen(ComposerSeams& seams, DatabaseScreenContext& context, QWidget* mainWindow);
