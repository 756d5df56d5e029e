# Included after the project's project() call by the link check's own test: once every folder is
# read, Qt Widgets joins the libraries of the platform's windowless core.
cmake_language(DEFER CALL target_link_libraries lp_platform_core PUBLIC Qt6::Widgets)
