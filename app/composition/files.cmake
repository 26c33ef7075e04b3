# The composition root: the app's entry point and the one place that
# registers every subsystem's services, above all of them.
list(APPEND APP_SOURCES
    composition/RegisterDependencies.h composition/RegisterDependencies.cpp
    composition/AppMain.h composition/AppMain.cpp
)
