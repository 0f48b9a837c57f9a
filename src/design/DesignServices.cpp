#include "DesignServices.h"

DesignCheckServices MakeDesignCheckServices()
{
    // Each routine is replaced here as its check joins the library; until
    // then the neutral one stands in (it never lets anything pass that it
    // did not check).
    DesignCheckServices services = DesignCheckServices::Neutral();
    return services;
}
